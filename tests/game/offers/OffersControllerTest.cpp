// The offers controller: which video opens which window, the queue of offers to show, the
// windows' timers and the claims recorded in the save.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/CoreMessages.h"
#include "tests/game/offers/OffersFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// A numbered content name maps to a slot index one lower: Anna_2 is slot 1, Anna_4 slot 3. A
// slot's status reads 1 while its window is open, 2 once it is over, and nullopt when nothing was
// ever stored for it. The expected ends place the start of the test at 12:00, with windows of 120
// and 60 minutes.
TEST_F(OffersTest, TheFirstVideoOfTheFirstCharacterOpensTheWelcomeOfferAndTheNextOneAChain) {
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer WelcomeOffer"}));
  EXPECT_EQ(Status(Welcome, "Anna", 1), 1);
  EXPECT_EQ(Status(Chain, "Anna", 1), std::nullopt) << "the welcome offer's video has no chain window";
  EXPECT_EQ(EndText(Welcome), "2025-03-14 14:00:00");
  EXPECT_EQ(controller.GetEndDateTime(Welcome), At(120 * 60));

  // The welcome offer left the queue when it was shown, so this second pass brings up just the
  // chain, although the welcome window is still running and no back message was sent.
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer ChainOffer"}));
  EXPECT_EQ(Status(Chain, "Anna", 3), 1);
  EXPECT_EQ(EndText(Chain), "2025-03-14 13:00:00");
  EXPECT_EQ(controller.GetActiveOfferNpcId(Chain), "Anna");
  EXPECT_EQ(controller.GetActiveOfferIndex(Chain), 3);
}

// The presence of a content key is not enough. With the value 1 stored, the pass must neither show
// an offer nor write a window status that would use up the slot.
TEST_F(OffersTest, AVideoThatIsNotOpenYetOpensNothing) {
  Save().intValues["available_content_Anna_2_"] = 1;  // unlocked, still to be paid for
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), Shown{});
  EXPECT_EQ(Status(Welcome, "Anna", 1), std::nullopt);
}

// One character holds one chain window at a time. The second video is not left without a status
// but gets 2, the same value as an ended window, so later passes treat it as done instead of
// opening it when the first window closes.
TEST_F(OffersTest, OfTwoVideosOpenAtOnceTheFirstGetsTheChainWindowAndTheOtherIsPassedOver) {
  Open("Anna_4");
  Open("Anna_5");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Status(Chain, "Anna", 3), 1);
  EXPECT_EQ(Status(Chain, "Anna", 4), 2);
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer ChainOffer"}));
  // The back message makes the controller move on to the next queued offer. Lines() hands over
  // what was recorded since its last call, so the empty result covers this step alone.
  bus.Publish(OfferBackButtomMessage{});
  EXPECT_EQ(Lines(), Shown{}) << "one window, shown once";
}

// Both windows open in the same pass, so their lengths compare exactly as their time left does.
struct QueueCase {
  int welcomeMinutes;
  int chainMinutes;
  Shown order;
};

class OffersQueueTest : public OffersTestWithParam<QueueCase> {};

// With 120 and 30 minutes the ends are 14:00 and 12:30, so the chain overtakes the welcome offer
// queued before it. With 60 and 60 both end at 13:00 and the queue order decides.
TEST_P(OffersQueueTest, TheOfferWithTheLeastTimeLeftIsShownFirstAndTheEarlierOneOnATie) {
  // The catalogue has to be in place before the pass, because the window length is taken when the
  // window opens.
  loaded.loadedShopDatas = OffersCatalogue(GetParam().welcomeMinutes, GetParam().chainMinutes);
  Open("Anna_2");
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});  // queued: the welcome offer, then the chain
  bus.Publish(OfferBackButtomMessage{});
  // The first back message brings up the second offer. This one finds the queue empty, and a
  // repeated showing would appear as a third entry.
  bus.Publish(OfferBackButtomMessage{});
  // Screen lines are filtered out so that the comparison depends on the order of the offers alone.
  std::vector<std::string> offers;
  for (const std::string& line : Lines()) {
    if (line.starts_with("Offer ")) offers.push_back(line);
  }
  EXPECT_EQ(offers, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Queue, OffersQueueTest,
                         ::testing::Values(QueueCase{120, 30, {"Offer ChainOffer", "Offer WelcomeOffer"}},
                                           QueueCase{30, 120, {"Offer WelcomeOffer", "Offer ChainOffer"}},
                                           QueueCase{60, 60, {"Offer WelcomeOffer", "Offer ChainOffer"}}));

TEST_F(OffersTest, AWindowEndsOnItsTimerWhichRunsOnRealTimeFromActivation) {
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});
  // Drains the lines of the opening, so that the checks below see what happens afterwards.
  Lines();
  ServerTimeIs(Now() + TimeSpan(0, 30, 0));  // the server clock corrected forward
  EXPECT_EQ(controller.GetEndDateTime(Welcome), At(120 * 60)) << "the end stays where it was set";

  // By the corrected clock, 12:30, the end at 14:00 is 90 minutes away, yet the window stays open
  // at 119.9 minutes. The next 0.2 minutes take the elapsed time to 120.1, past the timer set at
  // activation.
  PassMinutes(120 - 0.1);
  EXPECT_EQ(Lines(), Shown{});
  EXPECT_EQ(Status(Welcome, "Anna", 1), 1);
  PassMinutes(0.2);
  EXPECT_EQ(Lines(), (Shown{"Disable WelcomeOffer"}));
  EXPECT_EQ(Status(Welcome, "Anna", 1), 2);
  // The stored end is cleared to an empty text once no window of the type is left.
  EXPECT_EQ(EndText(Welcome), "");
}

TEST_F(OffersTest, AnOfferStillQueuedWhenItsWindowEndsIsNeverShown) {
  Open("Anna_2");
  Open("Anna_4");
  loaded.loadedShopDatas = OffersCatalogue(120, 30);
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer ChainOffer"}));
  // Both timers fire within this step, at 30 and at 120 minutes, which gives the order of the two
  // Disable lines below.
  PassMinutes(121);  // the chain view stays open past both windows
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer", "Disable WelcomeOffer"}));
  bus.Publish(OfferBackButtomMessage{});
  EXPECT_EQ(Lines(), Shown{});
  EXPECT_EQ(Status(Welcome, "Anna", 1), 2);
}

// The bought index counts claimed steps from 0, and the fixture's chain has three. The third claim
// sets the slot to 2 and puts the stored position back to 0 without waiting for the timer, so the
// next chain does not start partway.
TEST_F(OffersTest, AChainIsClaimedStepByStepToItsEnd) {
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(controller.GetBoughtOfferIndex(Chain), 0);
  Claim(Chain);
  Claim(Chain);
  EXPECT_EQ(controller.GetBoughtOfferIndex(Chain), 2);
  EXPECT_EQ(Status(Chain, "Anna", 3), 1);
  Claim(Chain);
  EXPECT_EQ(Status(Chain, "Anna", 3), 2) << "the last step ends the window at once";
  EXPECT_EQ(Position(), 0);
}

// Unlike the chain, the welcome offer has a single step, so one claim is enough to close the slot.
TEST_F(OffersTest, TheWelcomeClaimEndsItsWindow) {
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});
  Claim(Welcome);
  EXPECT_EQ(Status(Welcome, "Anna", 1), 2);
}

TEST_F(OffersTest, TheFirstShowingOfARunRestoresTheWindowsStillOpenAndTheirTimers) {
  // Puts an open slot and its end into the save as an earlier run would have left them, with one
  // hour still to go.
  StoreActive(Welcome, "Anna", 1, Now() + TimeSpan(1, 0, 0));
  bus.Publish(FirstShowOfferMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer WelcomeOffer"}));
  // The restored timer covers the remaining 60 minutes, not the catalogue's full 120, which would
  // still be running after 61.
  PassMinutes(61);
  EXPECT_EQ(Lines(), (Shown{"Disable WelcomeOffer"}));
  EXPECT_EQ(Status(Welcome, "Anna", 1), 2);
}

struct EndedCase {
  OfferContentType type;
  int index;
};

class OffersRestoreEndedTest : public OffersTestWithParam<EndedCase> {};

TEST_P(OffersRestoreEndedTest, AWindowThatEndedWhileTheGameWasClosedIsSettledAndNotShown) {
  const auto [type, index] = GetParam();
  // One second past the end is already over. The slot still says 1, so the first showing has to
  // compare the stored end with the clock.
  StoreActive(type, "Anna", index, Now() - TimeSpan(0, 0, 1));
  bus.Publish(FirstShowOfferMessage{});
  EXPECT_EQ(Status(type, "Anna", index), 2);
  EXPECT_EQ(Lines(), (Shown{"Disable " + TypeName(type)})) << "nothing queued for it";
  EXPECT_EQ(EndText(type), "");
  // Longer than either full window, 120 or 60 minutes, so a timer started by mistake would have
  // fired by now.
  PassMinutes(180);
  EXPECT_EQ(Lines(), Shown{}) << "and no timer";
}

INSTANTIATE_TEST_SUITE_P(Restore, OffersRestoreEndedTest,
                         ::testing::Values(EndedCase{OfferContentType::WelcomeOffer, 1},
                                           EndedCase{OfferContentType::ChainOffer, 3}));

// The stored welcome slot already has a status, so the pass does not open it a second time even
// though its video is open. Queueing and timing a window from an earlier run is the work of the
// first showing, which is left out here.
TEST_F(OffersTest, ARunWithoutAFirstShowingRestoresNothingButStillOpensNewWindows) {
  StoreActive(Welcome, "Anna", 1, Now() + TimeSpan(1, 0, 0));
  Open("Anna_2");
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer ChainOffer"}));
  bus.Publish(OfferBackButtomMessage{});
  EXPECT_EQ(Lines(), Shown{}) << "the earlier window is not queued";
  // The stored welcome end, at 60 minutes, has passed as well. Without a timer nothing reacts to
  // it until another pass runs.
  PassMinutes(61);
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer"})) << "only the new window has a timer";
}

// The end is written in one fixed form; the forms devices' cultures wrote are read as well.
struct EndTextCase {
  std::string stored;
  DateTime end;
};

class OffersEndTextTest : public OffersTestWithParam<EndTextCase> {};

// The minimum date stands for an end that cannot be read, and the error is logged exactly in those
// cases. An empty text counts as unreadable too. The first three cases are one moment written year
// first, day first, and month first on a twelve-hour clock.
TEST_P(OffersEndTextTest, TheStoredEndIsReadInTheFixedFormAndInCultureForms) {
  Save().stringValues[EndKey(Chain)] = GetParam().stored;
  EXPECT_EQ(controller.GetEndDateTime(Chain), GetParam().end);
  EXPECT_EQ(log.Contains("Error: Not found Date time"), GetParam().end == DateTime::MinValue());
}

INSTANTIATE_TEST_SUITE_P(EndText, OffersEndTextTest,
                         ::testing::Values(EndTextCase{"2025-03-14 13:00:00", DateTime(2025, 3, 14, 13, 0, 0)},
                                           EndTextCase{"14.03.2025 13:00:00", DateTime(2025, 3, 14, 13, 0, 0)},
                                           EndTextCase{"3/14/2025 1:00:00 PM", DateTime(2025, 3, 14, 13, 0, 0)},
                                           EndTextCase{"", DateTime::MinValue()},
                                           EndTextCase{"soon", DateTime::MinValue()}));

// Status 1 alone does not make an offer active. The missing end reads as the minimum date, which
// lies before any clock time.
TEST_F(OffersTest, AWindowWithoutAnEndCountsAsEnded) {
  Save().intValues[SlotKey(Welcome, "Anna", 1)] = 1;
  EXPECT_FALSE(controller.IsOfferActive(Welcome));
  EXPECT_TRUE(log.Contains("Error: Not found Date time"));
}

// Without a window of the type there is no slot to write to: the save stays as it was (no key of
// an empty character at index 0, no chain position, no end time) and no offer view is closed.
class OffersWithoutWindowTest : public OffersTest {
 protected:
  void ExpectNothingWritten(const std::function<void()>& act) {
    // A copy, not a reference, since the live save is compared with it after the action.
    const UserStorage before = Save();
    int storageRequests = 0;
    // Comparing the maps alone would miss a storage request made with unchanged values, so the
    // requests are counted as well.
    const engine::Subscription counting =
        bus.Subscribe<StorageRequest>([&](const StorageRequest&) { ++storageRequests; });
    // Drops lines left over from the setup, which would otherwise be blamed on the action.
    Lines();
    act();
    EXPECT_EQ(Save().intValues, before.intValues);
    EXPECT_EQ(Save().stringValues, before.stringValues);
    EXPECT_EQ(storageRequests, 0);
    EXPECT_EQ(Lines(), Shown{});
  }
};

TEST_F(OffersWithoutWindowTest, AClaimOfEitherTypeWritesNothing) {
  ExpectNothingWritten([this] {
    Claim(Welcome);
    Claim(Chain);
  });
}

TEST_F(OffersWithoutWindowTest, TheWelcomeTimerAfterItsClaimDoesNothing) {
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});
  Claim(Welcome);
  // The timer set at opening comes due at 120 minutes, when the claim has already closed the slot.
  // Ending the window again would write to the save and send a second Disable.
  ExpectNothingWritten([this] { PassMinutes(121); });
}

TEST_F(OffersWithoutWindowTest, TheChainTimerAfterTheLastStepDoesNothing) {
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  ClaimEveryStep();
  // The chain's timer is due at 60 minutes, so 61 passes it with the chain already finished.
  ExpectNothingWritten([this] { PassMinutes(61); });
}

// Claiming a whole chain within its hour and then opening the next video: the first window's
// timer still runs when the second window is open.
TEST_F(OffersTest, AChainWindowsTimerLeavesALaterWindowAlone) {
  // The timeline: the first window opens at 12:00 with its timer due at 13:00, is fully claimed at
  // 12:10, and the second opens at 12:20 and ends at 13:20. The two waits below reach 13:01 and
  // 13:21.
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  PassMinutes(10);
  ClaimEveryStep();
  PassMinutes(10);
  Open("Anna_5");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Status(Chain, "Anna", 4), 1);
  // One claimed step makes the position nonzero, so a reset by the first window's timer would show
  // in the bought index below.
  Claim(Chain);
  Lines();

  PassMinutes(41);  // past the first window's end
  EXPECT_EQ(Lines(), Shown{});
  EXPECT_EQ(Status(Chain, "Anna", 4), 1);
  EXPECT_EQ(EndText(Chain), "2025-03-14 13:20:00");
  EXPECT_EQ(controller.GetBoughtOfferIndex(Chain), 1);

  PassMinutes(20);  // past the second window's end
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer"}));
  EXPECT_EQ(Status(Chain, "Anna", 4), 2);
  EXPECT_EQ(EndText(Chain), "");
  EXPECT_EQ(Position(), 0);
}

// Two characters' chain windows ten minutes apart: the shared end is the later one, and each
// timer ends its own character's window, whichever character comes first in the cast.
struct TwoWindowsCase {
  std::string first;  // content whose window opens first
  std::string second;
};

class OffersTwoWindowsTest : public OffersTestWithParam<TwoWindowsCase> {
 protected:
  // Any name other than Anna_4 is taken for Bella_2, so a new case with other content needs its
  // own branch here.
  static std::pair<std::string, int> SlotOf(const std::string& content) {
    return content == "Anna_4" ? std::pair<std::string, int>{"Anna", 3} : std::pair<std::string, int>{"Bella", 1};
  }
};

// The first window runs from 12:00 to 13:00 and the second from 12:10 to 13:10. The end is stored
// once per offer type, so the second opening moves it to 13:10. At 13:01 the first timer has to
// close its own slot without clearing the end that the other still needs.
TEST_P(OffersTwoWindowsTest, EachTimerEndsItsOwnCharactersWindow) {
  const auto [firstNpc, firstIndex] = SlotOf(GetParam().first);
  const auto [secondNpc, secondIndex] = SlotOf(GetParam().second);
  Open(GetParam().first);
  bus.Publish(ShowOffersMessage{});
  bus.Publish(OfferBackButtomMessage{});
  PassMinutes(10);
  Open(GetParam().second);
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(EndText(Chain), "2025-03-14 13:10:00");
  Lines();

  PassMinutes(51);
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer"}));
  EXPECT_EQ(Status(Chain, firstNpc, firstIndex), 2);
  EXPECT_EQ(Status(Chain, secondNpc, secondIndex), 1);
  EXPECT_EQ(EndText(Chain), "2025-03-14 13:10:00") << "the later window keeps its end";
  EXPECT_TRUE(controller.IsOfferActive(Chain));

  PassMinutes(10);
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer"}));
  EXPECT_EQ(Status(Chain, secondNpc, secondIndex), 2);
  EXPECT_EQ(EndText(Chain), "");
}

// Both orders are run, so a timer that closed the first open slot it found in the cast would fail
// in one of them.
INSTANTIATE_TEST_SUITE_P(TwoWindows, OffersTwoWindowsTest,
                         ::testing::Values(TwoWindowsCase{"Anna_4", "Bella_2"}, TwoWindowsCase{"Bella_2", "Anna_4"}));

// The position is stored once for all chains. The ended window has to be settled, and its leftover
// 2 cleared, before Anna_5 opens. Otherwise the new chain would begin at its third step, or the
// video would be passed over for a window already past its end.
TEST_F(OffersTest, ANewChainWindowStartsAtItsFirstStep) {
  StoreActive(Chain, "Anna", 3, Now() - TimeSpan(0, 0, 1));  // ended while the game was closed
  Save().intValues[PositionKey] = 2;                         // two of its steps claimed
  Open("Anna_5");
  bus.Publish(FirstShowOfferMessage{});
  EXPECT_EQ(Status(Chain, "Anna", 3), 2);
  EXPECT_EQ(Status(Chain, "Anna", 4), 1);
  EXPECT_EQ(controller.GetBoughtOfferIndex(Chain), 0);
}

// The game stood still in the background past a window's end: the server clock, fetched again,
// is past it while the window's timer still waits out its real time.
class OffersPastTheEndTest : public OffersTestWithParam<OfferContentType> {
 protected:
  // Opens the window of the type and moves the server clock past its end.
  void OpenAndOutlive(OfferContentType type) {
    // Just the clock moves here, to 14:00:01 or 13:00:01 depending on the type. No loop time
    // passes, so the timer has not fired and the slot still says 1.
    Open(type == Welcome ? "Anna_2" : "Anna_4");
    bus.Publish(ShowOffersMessage{});
    bus.Publish(OfferBackButtomMessage{});
    ServerTimeIs(controller.GetEndDateTime(type) + TimeSpan(0, 0, 1));
    Lines();
  }
};

// The claim is checked against the clock, not the slot's status. It is refused but does not settle
// the window either: the status stays 1 until a pass or the timer ends it.
TEST_P(OffersPastTheEndTest, AClaimAfterTheEndIsNotRecorded) {
  const OfferContentType type = GetParam();
  OpenAndOutlive(type);
  const auto slot = type == Welcome ? std::pair<std::string, int>{"Anna", 1} : std::pair<std::string, int>{"Anna", 3};
  EXPECT_FALSE(controller.IsOfferActive(type));
  Claim(type);
  EXPECT_EQ(Status(type, slot.first, slot.second), 1) << "not claimed";
  EXPECT_EQ(controller.GetBoughtOfferIndex(Chain), 0);
}

// A back message runs the same settling as a show message, so closing another view is enough to
// notice the end.
TEST_P(OffersPastTheEndTest, TheNextPassEndsTheWindowInsteadOfShowingIt) {
  const OfferContentType type = GetParam();
  OpenAndOutlive(type);
  bus.Publish(OfferBackButtomMessage{});
  EXPECT_EQ(Lines(), (Shown{"Disable " + TypeName(type)}));
  EXPECT_FALSE(controller.IsOfferActive(type));
  EXPECT_EQ(EndText(type), "");
}

INSTANTIATE_TEST_SUITE_P(PastTheEnd, OffersPastTheEndTest,
                         ::testing::Values(OfferContentType::WelcomeOffer, OfferContentType::ChainOffer));

TEST_F(OffersTest, AQueuedOfferWhoseWindowEndedUnnoticedIsNotShown) {
  loaded.loadedShopDatas = OffersCatalogue(120, 30);
  Open("Anna_2");
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});  // the chain first, the welcome offer queued
  ServerTimeIs(Now() + TimeSpan(2, 0, 1));
  Lines();
  bus.Publish(OfferBackButtomMessage{});
  // Here one pass settles both windows, and the welcome offer comes first although the chain ended
  // earlier, at 12:30 against 14:00. Timers would have ended them in the opposite order.
  EXPECT_EQ(Lines(), (Shown{"Disable WelcomeOffer", "Disable ChainOffer"}));
  EXPECT_EQ(Status(Welcome, "Anna", 1), 2);
}

// Settling has to come before opening within a pass. In the reverse order Anna_4 would still hold
// the character's chain window and Anna_5 would be marked 2 for good.
TEST_F(OffersTest, AVideoOpenedAfterAnUnnoticedEndGetsAWindowOfItsOwn) {
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  ServerTimeIs(Now() + TimeSpan(1, 0, 1));
  Open("Anna_5");
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Status(Chain, "Anna", 3), 2);
  EXPECT_EQ(Status(Chain, "Anna", 4), 1) << "not passed over for the window that had ended";
  EXPECT_TRUE(controller.IsOfferActive(Chain));
}

// An ordinary pass leaves a stored window alone while it is still running, but closes it once its
// end has passed.
TEST_F(OffersTest, AWindowOfAnEarlierRunThatEndedIsSettledWithoutAFirstShowing) {
  StoreActive(Chain, "Anna", 3, Now() - TimeSpan(0, 0, 1));
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Status(Chain, "Anna", 3), 2);
  EXPECT_EQ(Lines(), (Shown{"Disable ChainOffer"}));
}

// A queue entry can outlive its window, so the controller has to look at the window again when the
// entry's turn comes, not just when it is queued.
TEST_F(OffersTest, AnOfferClaimedFromItsButtonIsNotShownFromTheQueueAfterwards) {
  loaded.loadedShopDatas = OffersCatalogue(120, 30);
  Open("Anna_2");
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});  // the chain first, the welcome offer queued
  Claim(Welcome);                    // through its button on the main screen
  Lines();
  bus.Publish(OfferBackButtomMessage{});
  EXPECT_EQ(Lines(), Shown{});
}

// What the rules need and the content or the catalogue lacks: that offer never opens, once logged.
// An offer record is there when its window length is given.
struct MissingCase {
  bool firstHasVideo;
  std::optional<int> welcomeMinutes;  // the catalogue's conversion_offer
  std::optional<int> chainMinutes;    // the catalogue's step_offer
  Shown shown;
  std::vector<std::string> logged;
};

class OffersMissingTest : public OffersTestWithParam<MissingCase> {};

TEST_P(OffersMissingTest, AnOfferWithoutItsVideoOrItsRecordNeverOpens) {
  const MissingCase& c = GetParam();
  if (!c.firstHasVideo) {
    // Turning all of the first character's content into photos also takes away the chain's video,
    // so no offer opens. The chain record itself is intact, which is why that case expects the
    // welcome warning alone.
    for (NpcContent& item : loaded.loadedNPCContentDatas.at(0).loadedContent) item.Type = ContentType::Photo;
  }
  if (c.welcomeMinutes) {
    // Writing through the optional relies on the fixture's catalogue holding both records to begin
    // with.
    loaded.loadedShopDatas.conversion_offer->recovery_time = *c.welcomeMinutes;
  } else {
    loaded.loadedShopDatas.conversion_offer.reset();
  }
  if (c.chainMinutes) {
    loaded.loadedShopDatas.step_offer->recovery_time = *c.chainMinutes;
  } else {
    loaded.loadedShopDatas.step_offer.reset();
  }
  Open("Anna_2");
  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  // The second pass meets the same gaps again and must add neither a warning nor a showing.
  bus.Publish(ShowOffersMessage{});
  std::vector<std::string> offers;
  for (const std::string& line : Lines()) {
    if (line.starts_with("Offer ")) offers.push_back(line);
  }
  EXPECT_EQ(offers, c.shown);
  std::vector<std::string> warnings;
  // Keeps just the warnings that begin with "No ", in the order logged, so the welcome warning
  // must come before the chain's.
  for (const std::string& line : log.Texts()) {
    if (line.starts_with("No ")) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, c.logged);
}

// These texts have to match the controller's wording exactly, and their first word is what the
// filter above looks for.
constexpr const char* kNoVideo = "No welcome offer: the first character has no video";
constexpr const char* kNoWelcome = "No welcome offer: the catalogue has no conversion_offer with a window";
constexpr const char* kNoChain = "No chain offers: the catalogue has no step_offer with a window";

// The last case pairs zero with the smallest int, written as a subtraction because 2147483648 does
// not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Missing, OffersMissingTest,
    ::testing::Values(MissingCase{false, 120, 60, {}, {kNoVideo}},
                      MissingCase{true, std::nullopt, 60, {"Offer ChainOffer"}, {kNoWelcome}},
                      MissingCase{true, 120, std::nullopt, {"Offer WelcomeOffer"}, {kNoChain}},
                      MissingCase{true, std::nullopt, std::nullopt, {}, {kNoWelcome, kNoChain}},
                      MissingCase{true, 0, -2147483647 - 1, {}, {kNoWelcome, kNoChain}}));

// The tutorial holds back the showing, not the opening: the pass stores the window and queues the
// offer, which then waits for a moment with no step on screen.
TEST_F(OffersTest, AnOfferWaitsForTheTutorialStepOnScreenToEnd) {
  Open("Anna_2");
  bus.Publish(TutorialStartMessage{TutorialType::GalleryContentButton});
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), Shown{});
  EXPECT_EQ(Status(Welcome, "Anna", 1), 1) << "its window runs meanwhile";

  // The step's end starts the next one at once.
  bus.Publish(TutorialEndMessage{TutorialType::GalleryContentButton});
  bus.Publish(TutorialStartMessage{TutorialType::GalleryBackButton});
  // Gives a showing put off by the first step's end its chance to run. It must find the second
  // step already started and keep waiting.
  loop.Advance(0.1);
  EXPECT_EQ(Lines(), Shown{});

  bus.Publish(TutorialEndMessage{TutorialType::GalleryBackButton});
  EXPECT_EQ(Lines(), Shown{}) << "the reactions to the end come first";
  // The showing happens on a later turn of the loop, not inside the end message, which leaves room
  // for a following step to start first.
  loop.Advance(0.1);
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer WelcomeOffer"}));
}

// No end message follows this start, so holding the offer for a step that has no record would keep
// it waiting indefinitely.
TEST_F(OffersTest, AStepTheOverlayDoesNotShowHoldsNoOffer) {
  Open("Anna_2");
  bus.Publish(TutorialStartMessage{TutorialType::DialogueScreen});  // no record of it
  bus.Publish(ShowOffersMessage{});
  EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer WelcomeOffer"}));
}

}  // namespace
