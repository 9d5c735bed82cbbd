// The daily reward screen as the player uses it: the panels' states through a week, the claim
// and what it pays and reports, the countdown, the amounts' short texts, the way back, and the
// layout in both orientations.
#include "game/daily/DailyRewardScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/screens/ScreenMessages.h"
#include "tests/game/daily/DailyFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Plays the daily reward screen through the message bus and taps on its canvas, with server time
// set by the tests and moved by the frame loop. The fixture records analytics and navigation as
// text lines, loads a save before building the screen, and clears both records once the screen is
// open, so a test sees only what its own actions caused. Panel looks are read back as words and
// compared with a week padded to seven days. The layout tests stand apart: they build their own
// canvas in each orientation and compare rectangles.
const std::string kClaimed = "claimed";
const std::string kCurrent = "current";
const std::string kFuture = "future";

class DailyRewardScreenTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    ServerTimeIs(At(0));
    _watch += bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) {
      std::string line = std::string(ToString(m.analyticEventType)) + " " + std::to_string(m.daily_bonus_id) + " " +
                         std::to_string(m.real_day_playing);
      // Only a collect event carries a reward, so its line is longer: "DailyBonusCollect 1 0 Money
      // 100" against "DailyBonusOpen 1 0".
      if (m.analyticEventType == AnalyticEventType::DailyBonusCollect) {
        line += " " + std::string(ToString(m.reward_type)) + " " + std::to_string(m.reward_amount);
      }
      events.push_back(line);
    });
    _watch += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      navigation.push_back(std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off"));
    });
    _watch += bus.Subscribe<EnableMainUIMessage>([this](const EnableMainUIMessage&) { navigation.push_back("main UI"); });
  }

  // The save loaded, then the screen made as loading makes it.
  void Load(std::optional<int> day, std::optional<std::string> unlock) {
    // The save has to be in before the screen is built on it. Hide comes between Awake and Start,
    // so a test begins with a closed screen and calls Open or publishes the message itself.
    LoadSave(day, unlock);
    screen = std::make_unique<DailyRewardScreen>(canvas, bus, loop);
    screen->Construct(settings, controller, userData, gameSettings, analytics);
    screen->Awake();
    screen->Hide();
    screen->Start();
  }
  void Load(int day, engine::DateTime unlock) { Load(day, unlock.ToStoredText()); }
  void LoadNewPlayer() { Load(std::nullopt, std::nullopt); }

  void Open() {
    bus.Publish(ChangeScreenMessage{ScreenId::DailyBonus, true});
    // Cleared after the message, not before, to drop the open event and the navigation line that
    // opening itself records.
    events.clear();
    navigation.clear();
  }
  void TapDay(int day) { Tap(canvas, "DailyBonus//Day_" + std::to_string(day) + "/offerButton"); }

  // Each panel's state as its look shows it, in day order.
  std::vector<std::string> States() const {
    // A state is a combination of three signs: the completed mark, the fade and the title's active
    // sprite. Claimed is marked, faded and not bright; current and future are both unmarked and
    // unfaded, and differ only in the sprite. Any other mix returns the panel's name, so a
    // half-updated panel fails the comparison and says which one it is.
    std::vector<std::string> states;
    for (const auto& offer : screen->offersCollection) {
      const bool bright = offer->tittleBackground.sprite == offer->activeStateSprite;
      const bool faded = offer->offerBackground.color.a < 1;
      // Both backgrounds must share one colour; a title left unfaded over a faded body fails here
      // even if the state reads well.
      EXPECT_EQ(offer->tittleBackground.color, offer->offerBackground.color) << offer->root.name;
      if (offer->completeImage.active && faded && !bright) {
        states.push_back(kClaimed);
      } else if (!offer->completeImage.active && !faded) {
        states.push_back(bright ? kCurrent : kFuture);
      } else {
        states.push_back("mixed: " + offer->root.name);
      }
    }
    return states;
  }
  static std::vector<std::string> Week(std::vector<std::string> first) {
    // Pads with future days, so {claimed} stands for day 1 claimed and six to come. A list longer
    // than seven would be cut.
    first.resize(7, kFuture);
    return first;
  }

  // A hidden label gives a marker instead of its old text, so a stale countdown can't pass for a
  // visible one. A hidden parent counts too.
  std::string Timer() const { return screen->timerText.ActiveInHierarchy() ? screen->timerText.text : "<hidden>"; }

  GameSettings gameSettings;
  engine::Canvas canvas;  // outlives the screen on it
  std::unique_ptr<DailyRewardScreen> screen;
  std::vector<std::string> events;      // the analytics reported, one line each
  std::vector<std::string> navigation;  // screens opened and closed, and the hub's return

 private:
  // Declared last and so destroyed first, while the vectors that the handlers write to still
  // exist.
  engine::DisposableBag _watch;
};

TEST_F(DailyRewardScreenTest, ANewPlayerFindsDay1ToClaimAndEveryOtherDayToCome) {
  LoadNewPlayer();
  // Published directly, because Open would clear the event checked below.
  bus.Publish(ChangeScreenMessage{ScreenId::DailyBonus, true});

  EXPECT_THAT(States(), ElementsAreArray(Week({kCurrent})));
  EXPECT_EQ(Timer(), "<hidden>");
  // The analytics' first day: one day in the game, registered today.
  EXPECT_THAT(events, ElementsAre("DailyBonusOpen 1 0"));
  EXPECT_EQ(screen->offersCollection.front()->tittleText.text, "Day 1");
  EXPECT_EQ(screen->offersCollection.back()->tittleText.text, "Day 7");
}

TEST_F(DailyRewardScreenTest, AClaimPaysTheDayMarksItAndCountsDownAFullDay) {
  LoadNewPlayer();
  Open();
  int earned = 0;
  // Kept in a local so the handler stays subscribed through the tap; it is declared after the
  // counter it writes to and goes before it.
  const engine::Subscription counted =
      bus.Subscribe<ResourceEarnedMessage>([&](const ResourceEarnedMessage& m) { earned += m.count; });

  TapDay(1);
  EXPECT_EQ(Money(), 100);
  EXPECT_EQ(earned, 100) << "a counted write: achievements and badges hear of it";
  EXPECT_THAT(events, ElementsAre("DailyBonusCollect 1 0 Money 100"));
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed})));
  // An alpha of 100 out of 255 is about 0.39, which States reads as faded.
  EXPECT_FLOAT_EQ(screen->offersCollection.front()->offerBackground.color.a, 100.f / 255);
  // The full day shows as 24 hours; the next tick, a second less.
  EXPECT_EQ(Timer(), "Next reward in\n24:00:00");
  loop.Advance(1);
  EXPECT_EQ(Timer(), "Next reward in\n23:59:59");
  // Two hours, 7200 seconds, taken from 23:59:59 leave 21:59:59.
  loop.FastForward(2 * 60 * 60);
  EXPECT_EQ(Timer(), "Next reward in\n21:59:59");
}

TEST_F(DailyRewardScreenTest, ADayPaysOnlyWhenItIsTheCurrentOneAndUnlocked) {
  LoadNewPlayer();
  Open();
  // With nothing stored the current day is 1, so one tap hits a middle day and the other the last
  // day's separate panel.
  TapDay(3);
  TapDay(7);
  EXPECT_EQ(Money(), 0) << "not the current day";

  // The second tap finds day 1 already claimed, and day 2 is next in turn but a full day from its
  // unlock. Three taps therefore give one payment and one event.
  TapDay(1);
  TapDay(1);
  TapDay(2);
  EXPECT_EQ(Money(), 100) << "day 1 once; day 2 is not unlocked yet";
  EXPECT_THAT(events, ElementsAre("DailyBonusCollect 1 0 Money 100"));
}

// Left open across the unlock, the screen shows day 2 ready and pays each day once: the claim
// looks at the stored day, not at the day the panels were built on.
TEST_F(DailyRewardScreenTest, AScreenLeftOpenOverTheUnlockPaysEachDayOnce) {
  LoadNewPlayer();
  Open();
  TapDay(1);
  // One second beyond the full day that the claim started, so the unlock has passed while the
  // screen stayed open.
  loop.FastForward(Day + 1);

  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kCurrent})));
  EXPECT_EQ(Timer(), "<hidden>");
  TapDay(1);
  EXPECT_EQ(Money(), 100) << "day 1 again";
  TapDay(2);
  // Day 2 adds 200 to the 100 from day 1.
  EXPECT_EQ(Money(), 300);
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kClaimed})));
}

TEST_F(DailyRewardScreenTest, ShownAgainItShowsTheWeekSoFar) {
  // Stored day 4 means four days claimed, and an unlock a minute in the past makes day 5 current.
  Load(4, At(-60));
  Open();
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kClaimed, kClaimed, kClaimed, kCurrent})));
  TapDay(5);
  bus.Publish(ChangeScreenMessage{ScreenId::DailyBonus, false});
  Open();
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kClaimed, kClaimed, kClaimed, kClaimed})));
  // Server time has not moved since the claim, so the reopened screen still shows the full day.
  EXPECT_EQ(Timer(), "Next reward in\n24:00:00");
}

// After day 7 the week starts again: nothing claimed, day 1 unlocking in 24 hours.
TEST_F(DailyRewardScreenTest, TheLastDaysBigPanelPaysAndTheWeekStartsAgain) {
  Load(6, At(-60));
  Open();
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kClaimed, kClaimed, kClaimed, kClaimed, kClaimed, kCurrent})));
  // The last day's panel is a direct child of the container.
  EXPECT_EQ(screen->offersCollection.back()->root.Parent(), &screen->dailyRewardsContainer);

  TapDay(7);
  EXPECT_EQ(Money(), 700);
  // Claiming the last day wraps the count, so no panel stays marked as claimed, not even the one
  // just tapped.
  EXPECT_THAT(States(), ElementsAreArray(Week({})));
  EXPECT_EQ(Timer(), "Next reward in\n24:00:00");
  loop.FastForward(Day + 1);
  EXPECT_THAT(States(), ElementsAreArray(Week({kCurrent})));
}

TEST_F(DailyRewardScreenTest, RewardsShowTheirIconsAndShortAmounts) {
  // Changed before the screen is constructed with these settings. The three amounts cover one
  // below the shortening, one in thousands and one in millions.
  settings.dailyRewardsDatas[0].rewardsDatas = {
      {.resourceType = ResourceType::Money, .sprite = {"Art/Icons/Money.svg"}, .count = 999},
      {.resourceType = ResourceType::Crystals, .sprite = {"Art/Icons/Crystals.svg"}, .count = 1500},
      {.resourceType = ResourceType::Energy, .sprite = {"Art/Icons/Energy.svg"}, .count = 2'500'000}};
  LoadNewPlayer();
  Open();

  const auto& lines = screen->offersCollection.front()->rewards;
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> shown;
  for (const auto& line : lines) shown.push_back(line->rewardIcon.sprite.path + " " + line->rewardCountText.text);
  // The remainder is dropped, not rounded: 1500 holds one whole thousand and 2,500,000 two whole
  // millions.
  EXPECT_THAT(shown, ElementsAre("Art/Icons/Money.svg 999", "Art/Icons/Crystals.svg 1K", "Art/Icons/Energy.svg 2M"));

  TapDay(1);  // the whole amounts, each reported
  EXPECT_EQ(userData.Resources.Get(ResourceType::Crystals, false), 1500);
  EXPECT_EQ(userData.Resources.Get(ResourceType::Energy, false), 2'500'000);
  EXPECT_THAT(events, ElementsAre("DailyBonusCollect 1 0 Money 999", "DailyBonusCollect 1 0 Crystals 1500",
                                  "DailyBonusCollect 1 0 Energy 2500000"));
}

TEST(DailyRewardOfferTest, FormatNumberShowsWholeThousandsAndMillions) {
  EXPECT_EQ(DailyRewardOffer::FormatNumber(999), "999");
  EXPECT_EQ(DailyRewardOffer::FormatNumber(1500), "1K");
  EXPECT_EQ(DailyRewardOffer::FormatNumber(2'500'000), "2M");
}

// The time left is added to the present moment, and the text is what must follow the fixed first
// line. The name labels the case in the test's name and in failure output.
struct CountdownCase {
  const char* name;
  engine::TimeSpan left;
  const char* text;
};
// Without this the test library would print the struct as raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class DailyCountdownTest : public DailyRewardScreenTest, public ::testing::WithParamInterface<CountdownCase> {};

// Whole hours in all, so a full day is not read as no time left.
TEST_P(DailyCountdownTest, ShowsTheTimeLeftInWholeHoursMinutesAndSeconds) {
  LoadNewPlayer();
  Open();
  // Called directly so that the remaining time can be anything, even negative, which no claim
  // would produce. A new player's countdown starts hidden, so the call must also bring the label
  // into view.
  screen->UpdateTimer(Now() + GetParam().left);
  EXPECT_EQ(Timer(), std::string("Next reward in\n") + GetParam().text);
}

// 3723.9 seconds are one hour (3600), two minutes (120) and 3.9 seconds, shown as 01:02:03. Days
// go into the hours, so one day and two hours read 26, and a time already past stops at zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyCountdownTest,
    ::testing::Values(CountdownCase{"AFullDay", engine::TimeSpan(1, 0, 0, 0), "24:00:00"},
                      CountdownCase{"ASecondLess", engine::TimeSpan(23, 59, 59), "23:59:59"},
                      CountdownCase{"PartOfASecondDropped", engine::TimeSpan::FromSeconds(3723.9), "01:02:03"},
                      // Already counted as available, for the second of slack.
                      CountdownCase{"HalfASecond", engine::TimeSpan::FromMilliseconds(500), "00:00:00"},
                      CountdownCase{"Over", -engine::TimeSpan(0, 0, 5), "00:00:00"},
                      CountdownCase{"OverADay", engine::TimeSpan(1, 2, 3, 4), "26:03:04"}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

TEST_F(DailyRewardScreenTest, WithinTheSecondOfSlackTheDayIsAlreadyThere) {
  // An unlock exactly one second ahead still falls within the slack, so day 2 is claimable and no
  // countdown is shown.
  Load(1, At(1));
  Open();
  EXPECT_THAT(States(), ElementsAreArray(Week({kClaimed, kCurrent})));
  EXPECT_EQ(Timer(), "<hidden>");
}

TEST_F(DailyRewardScreenTest, TheBackButtonReturnsToTheHubsCharacterView) {
  LoadNewPlayer();
  Open();
  Tap(canvas, "DailyBonus//dailyBackButton");
  // Two kinds of message share one record, which lets this check their order: the screen closes
  // before Main opens, and the hub's interface returns last.
  EXPECT_THAT(navigation, ElementsAre("DailyBonus off", "Main on", "main UI"));
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(DailyRewardScreenTest, TheCountdownStopsWithTheScreen) {
  LoadNewPlayer();
  Open();
  TapDay(1);
  bus.Publish(ChangeScreenMessage{ScreenId::DailyBonus, false});
  // Compares the raw text, since Timer would answer "<hidden>" for a closed screen and miss a
  // countdown still running behind it.
  const std::string shown = screen->timerText.text;
  loop.Advance(3);
  EXPECT_EQ(screen->timerText.text, shown);
}

struct OrientationCase {
  const char* name;
  OrientationType orientation;
  engine::Vec2 canvas;
  std::vector<int> lines;  // regular days on each line of the row, top first
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

// Built on the daily fixture and not on the screen's, because each case needs a canvas of its own
// size.
class DailyRewardLayoutTest : public DailyTest, public ::testing::WithParamInterface<OrientationCase> {};

// Edges are inclusive: a part flush with the outer edge is inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
// Strict comparisons let neighbours touch. A box from 0 to 10 and one starting at 10 do not
// overlap, since 10 < 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every day, the countdown and the back button on the panel, the panel on the screen, nothing
// over anything else, the regular days in lines with the last day's panel under them.
TEST_P(DailyRewardLayoutTest, FitsTheScreenWithNothingOverAnythingElse) {
  const OrientationCase& c = GetParam();
  engine::Canvas canvas("Canvas", c.canvas);
  GameSettings gameSettings;
  gameSettings.orientationType = c.orientation;
  ServerTimeIs(At(0));
  LoadSave(1, At(60));  // the countdown shown
  DailyRewardScreen screen(canvas, bus, loop);
  screen.Construct(settings, controller, userData, gameSettings, analytics);
  screen.Awake();
  bus.Publish(ChangeScreenMessage{ScreenId::DailyBonus, true});

  const engine::Rect panel = screen.panel.WorldRect();
  EXPECT_TRUE(Inside(panel, canvas.WorldRect()));
  std::vector<engine::Rect> parts{screen.timerText.WorldRect(), screen.dailyBackButton.WorldRect(),
                                  screen.title.WorldRect()};
  for (const auto& offer : screen.offersCollection) parts.push_back(offer->root.WorldRect());
  // Each pair is compared once. Indexes 0 to 2 in a failure are the countdown, the back button and
  // the title; day 1 is index 3.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(Inside(parts[i], panel)) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " over " << j;
  }
  ASSERT_TRUE(screen.timerText.ActiveInHierarchy());

  std::vector<int> lines;
  // Not the top of a real panel, so the first one opens a line and lines.back() is valid. After
  // that a new line starts whenever the top differs from the previous panel's; the tops within a
  // line must be exactly equal.
  float lineTop = -1;
  for (std::size_t i = 0; i + 1 < screen.offersCollection.size(); ++i) {
    const float top = screen.offersCollection[i]->root.WorldRect().y;
    if (top != lineTop) lines.push_back(0);
    lineTop = top;
    ++lines.back();
  }
  EXPECT_EQ(lines, c.lines);
  const engine::Rect lastDay = screen.offersCollection.back()->root.WorldRect();
  // Y grows downwards, so the greater value puts the last day below the first.
  EXPECT_GT(lastDay.y, screen.offersCollection.front()->root.WorldRect().y);
  EXPECT_GT(lastDay.w, screen.offersCollection.front()->root.WorldRect().w) << "the big panel";
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, DailyRewardLayoutTest,
    ::testing::Values(OrientationCase{"Portrait", OrientationType::Vertical, engine::kPortraitCanvas, {3, 3}},
                      OrientationCase{"Landscape", OrientationType::Horizontal, engine::kLandscapeCanvas, {6}}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

}  // namespace
