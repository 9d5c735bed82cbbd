// The cheat menu as a developer uses it: the buttons in their order with their names and texts,
// the grants and takes through the wallet (a take of more than is held leaves 0), the event points
// on the event bar's own value, the progress reset, the close and the way to the slot machine.
#include "game/cheats/CheatMenuScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/ProcessState.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs the menu against a wallet and save held in memory: the fixture builds the screen, a bus
// message shows it, and taps reach its buttons by their canvas paths. A tap's effect is read from
// three sides: the amounts in the current save, the messages published on the bus in their order,
// and the lines logged. Opening the menu clears the recorded messages, so the lists a test
// compares hold what came after it. Starting amounts must be set before that, so that whatever
// setting them publishes is dropped too.
constexpr int kMaxInt = std::numeric_limits<int>::max();

// Rows exist only for the title and the three fixed buttons. A resource button's text, such as "+
// 10 Money", has none.
const LocalizationFile kTable{"Cheats.csv",
                              "key;English\n"
                              "CheatMenu.Title;Cheats\n"
                              "CheatMenu.Close;Close\n"
                              "CheatMenu.DeleteProgress;Delete progress\n"
                              "CheatMenu.SlotMachine;Slot machine\n"};

// Remembers the scenes asked for; they load at once.
class RecordingSceneLoader : public SceneLoader {
 public:
  // The name is taken by value so that the coroutine owns it, even if the caller's string is gone
  // by the time the body runs.
  engine::Routine LoadSceneAsync(std::string name) override {
    loaded.push_back(std::move(name));
    co_return;
  }
  void UnloadScene(const std::string& name) override { unloaded.push_back(name); }

  std::vector<std::string> loaded;
  std::vector<std::string> unloaded;
};

// What the menu hands to the rest of the game, one line each, in publish order.
class MenuMessages {
 public:
  // The handlers capture this, so the object must stay where it was built for as long as the bus
  // may call them. A message type without a handler here goes unnoticed by the exact lists in the
  // tests; a new kind of message needs its own line.
  explicit MenuMessages(engine::Bus& bus) {
    _subscriptions += bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage& m) {
      _lines.push_back("Earned " + std::string(ToString(m.type)) + " " + std::to_string(m.count));
    });
    _subscriptions += bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage& m) {
      _lines.push_back("Wasted " + std::string(ToString(m.type)) + " " + std::to_string(m.count));
    });
    _subscriptions += bus.Subscribe<ResourceChanged>([this](const ResourceChanged& m) {
      _lines.push_back("Changed " + std::string(ToString(m.ResourceType)) + " " + std::to_string(m.NewValue));
    });
    _subscriptions += bus.Subscribe<StorageRequest>([this](const StorageRequest&) { _lines.push_back("Storage"); });
    _subscriptions += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      _lines.push_back("Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off"));
    });
    _subscriptions +=
        bus.Subscribe<EnableMainUIMessage>([this](const EnableMainUIMessage&) { _lines.push_back("EnableMainUI"); });
    _subscriptions += bus.Subscribe<RestartSessionRequest>(
        [this](const RestartSessionRequest&) { _lines.push_back("RestartSession"); });
  }
  // Hands over the lines and leaves the list empty, so a second call returns only what was
  // published since the first.
  std::vector<std::string> Take() { return std::exchange(_lines, {}); }

 private:
  std::vector<std::string> _lines;
  engine::DisposableBag _subscriptions;
};

class CheatMenuScreenTest : public LocalizationFixture {
 protected:
  CheatMenuScreenTest() {
    Load({kTable});
    // As loading makes a screen.
    screen.Construct(userData, resourceManager, scenes);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }

  // The request to show the menu is itself recorded, as "Screen CheatMenu on", so it is thrown
  // away together with whatever showing the screen publishes.
  void Open() {
    bus.Publish(ChangeScreenMessage{ScreenId::CheatMenu, true});
    messages.Take();
  }
  // The leading :: is needed: inside the class the plain name finds this method and hides the free
  // function.
  void Tap(const std::string& name) { ::Tap(canvas, "CheatMenu//buttonsContainer/" + name); }
  // Writes straight into the save, past the wallet: nothing is published or checked, and the type
  // gets an entry if it had none.
  void Hold(ResourceType type, int amount) { UserStaticStorage::Current()->resourcesValues[type] = amount; }
  int Wallet(ResourceType type) const { return userData.Resources.Get(type, false); }

  // The buttons as "<name> <text>", in container order.
  std::vector<std::string> Buttons() const {
    std::vector<std::string> buttons;
    for (std::size_t i = 0; i < screen.buttonsContainer.ChildCount(); ++i) {
      engine::Node& button = screen.buttonsContainer.Child(i);
      buttons.push_back(button.name + " " + button.Find<engine::Text>("label")->text);
    }
    return buttons;
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  // Members are built in the order they stand in, and the resource manager takes this object, so
  // it must stay above the manager.
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager resourceManager{userData, bus};
  RecordingSceneLoader scenes;
  CheatMenuScreen screen{canvas, bus, loop};
  MenuMessages messages{bus};
};

// Every grant, then every take, of one resource, as "<name> <text>".
std::vector<std::string> ResourceButtons(const std::string& resource) {
  std::vector<std::string> buttons;
  // Two kinds of seven amounts make fourteen lines: "Crystals_Earn_1 + 1 Crystals" comes first and
  // "Crystals_Spend_1 - 1 Crystals" eighth.
  for (const auto& [kind, sign] : {std::pair{"Earn", "+"}, std::pair{"Spend", "-"}}) {
    for (const char* amount : {"1", "10", "100", "1000", "10000", "100000", "1000000"}) {
      buttons.push_back(resource + "_" + kind + "_" + amount + " " + sign + " " + amount + " " + resource);
    }
  }
  return buttons;
}

TEST_F(CheatMenuScreenTest, ShowsCloseDeleteAndSlotsThenFourteenButtonsPerResourceInOrder) {
  Open();
  std::vector<std::string> expected{"closeButton Close", "deleteProgressButton Delete progress",
                                    "slotMachineButton Slot machine"};
  for (const char* resource : {"Crystals", "Energy", "Money", "EventValue"}) {
    const auto buttons = ResourceButtons(resource);
    expected.insert(expected.end(), buttons.begin(), buttons.end());
  }
  EXPECT_THAT(Buttons(), ElementsAreArray(expected));
  // Four resources of fourteen buttons each; the three fixed buttons are not in this list.
  EXPECT_EQ(screen.resourceButtons.size(), 56u);
  EXPECT_EQ(canvas.Find<engine::Text>("CheatMenu//title")->text, "Cheats");
}

// A developer finds a button at a glance: a resource's grants share a row, its takes the row
// beneath, the amounts rising from left to right; every button lies inside the view, so a tap
// reaches it without scrolling on the portrait canvas.
TEST_F(CheatMenuScreenTest, LaysEachResourceOutAsARowOfGrantsOverARowOfTakesAllInView) {
  Open();
  const engine::Rect view = screen.buttonsView.WorldRect();
  // Below zero, so that a first row starting at 0 still passes the strict comparison.
  float previousRowTop = -1;
  // Eight rows are a row of grants and a row of takes for each of four resources. The list is cut
  // into runs of seven, so row 3, column 2 is index 3 * 7 + 2 = 23.
  for (std::size_t row = 0; row < 8; ++row) {
    const engine::Rect first = screen.resourceButtons[row * 7]->button.WorldRect();
    EXPECT_GT(first.y, previousRowTop) << "row " << row;
    previousRowTop = first.y;
    for (std::size_t column = 0; column < 7; ++column) {
      const engine::Button& button = screen.resourceButtons[row * 7 + column]->button;
      const engine::Rect rect = button.WorldRect();
      EXPECT_EQ(rect.y, first.y) << button.name;
      if (column > 0) {
        EXPECT_GT(rect.x, screen.resourceButtons[row * 7 + column - 1]->button.WorldRect().x);
      }
      // Two opposite corners inside an upright rectangle put the whole button inside it.
      EXPECT_TRUE(view.Contains(rect.x, rect.y) && view.Contains(rect.x + rect.w, rect.y + rect.h))
          << button.name;
    }
  }
}

TEST_F(CheatMenuScreenTest, ShowingAgainMakesTheButtonsAfreshAndATapActsOnce) {
  Open();
  Open();
  // 3 fixed buttons and 56 for resources. Buttons left over from the first showing would raise the
  // count.
  EXPECT_EQ(screen.buttonsContainer.ChildCount(), 59u);
  Tap("Crystals_Earn_10");
  // 10 and not 20: a handler left from the first showing would grant a second time.
  EXPECT_EQ(Wallet(ResourceType::Crystals), 10);
  Tap("closeButton");
  EXPECT_THAT(messages.Take(), testing::Contains("EnableMainUI").Times(1));
}

TEST_F(CheatMenuScreenTest, TheThousandCrystalsGrantIsEarnedThroughTheWallet) {
  Open();
  EXPECT_EQ(canvas.Find<engine::Text>("CheatMenu//Crystals_Earn_1000/label")->text, "+ 1000 Crystals");
  Tap("Crystals_Earn_1000");
  // "Earned" carries the amount added and "Changed" the new total; they agree here only because
  // the wallet started empty.
  EXPECT_THAT(messages.Take(), ElementsAre("Earned Crystals 1000", "Changed Crystals 1000", "Storage"));
  EXPECT_EQ(Wallet(ResourceType::Crystals), 1000);
}

// The amount held is what the wallet has before the tap, and the messages are all that the tap
// must publish, in order.
struct GrantCase {
  const char* name;
  ResourceType type;
  int held;
  const char* button;
  std::vector<std::string> messages;
};

class CheatGrantTest : public CheatMenuScreenTest, public ::testing::WithParamInterface<GrantCase> {};

// However much is held, a grant never wraps the amount round to a negative one: it stops at the
// largest amount an int holds.
TEST_P(CheatGrantTest, StopsAtTheLargestAmount) {
  const GrantCase& c = GetParam();
  Hold(c.type, c.held);
  Open();
  Tap(c.button);
  EXPECT_EQ(Wallet(c.type), kMaxInt);
  EXPECT_THAT(messages.Take(), ElementsAreArray(c.messages));
}

// With the largest int less 647 held, a grant of 1000000 adds just 647, and "Earned" reports those
// 647, not the amount on the button. At the top nothing is added, so "Earned" is left out, yet the
// total is still announced and a save still asked for. The last case fits exactly, 10 into a gap
// of 10.
INSTANTIATE_TEST_SUITE_P(
    Grants, CheatGrantTest,
    ::testing::Values(GrantCase{"PastTheTop", ResourceType::Money, kMaxInt - 647, "Money_Earn_1000000",
                                {"Earned Money 647", "Changed Money 2147483647", "Storage"}},
                      GrantCase{"AtTheTop", ResourceType::Crystals, kMaxInt, "Crystals_Earn_1",
                                {"Changed Crystals 2147483647", "Storage"}},
                      GrantCase{"JustToTheTop", ResourceType::Energy, kMaxInt - 10, "Energy_Earn_10",
                                {"Earned Energy 10", "Changed Energy 2147483647", "Storage"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The log field lists every line the tap may write; an empty list means that it must write none.
struct TakeCase {
  const char* name;
  ResourceType type;
  int held;
  const char* button;
  int left;
  std::vector<std::string> messages;
  std::vector<std::string> log;
};

class CheatTakeTest : public CheatMenuScreenTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(CheatTakeTest, TakesTheAmountOrLeavesNothingWhenLessIsHeld) {
  const TakeCase& c = GetParam();
  Hold(c.type, c.held);
  Open();
  // Capturing starts after the menu is open, so lines written while it is being shown do not
  // count.
  const engine::LogCapture taking;
  Tap(c.button);
  EXPECT_EQ(Wallet(c.type), c.left);
  EXPECT_THAT(messages.Take(), ElementsAreArray(c.messages));
  EXPECT_THAT(taking.Texts(), ElementsAreArray(c.log));
}

// Taking 100 from 40 wastes 40, leaves 0 and logs a line. Taking 10 from 10 also ends at 0 but
// logs nothing: the line marks a shortfall, not an empty wallet. With nothing held there is no
// "Wasted" message, though the total is still announced and a save asked for.
INSTANTIATE_TEST_SUITE_P(
    Takes, CheatTakeTest,
    ::testing::Values(
        TakeCase{"MoreThanHeld", ResourceType::Money, 40, "Money_Spend_100", 0,
                 {"Wasted Money 40", "Changed Money 0", "Storage"}, {"type: Money  value: 0"}},
        TakeCase{"LessThanHeld", ResourceType::Money, 150, "Money_Spend_100", 50,
                 {"Wasted Money 100", "Changed Money 50", "Storage"}, {}},
        TakeCase{"ExactlyHeld", ResourceType::Crystals, 10, "Crystals_Spend_10", 0,
                 {"Wasted Crystals 10", "Changed Crystals 0", "Storage"}, {}},
        TakeCase{"NothingHeld", ResourceType::Energy, 0, "Energy_Spend_1", 0, {"Changed Energy 0", "Storage"},
                 {"type: Energy  value: 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EventPointsCase {
  const char* name;
  float held;
  const char* button;
  float left;
  std::vector<std::string> log;
};

class CheatEventPointsTest : public CheatMenuScreenTest, public ::testing::WithParamInterface<EventPointsCase> {};

// Event points live on the event bar (what the wheel reads and fills), not in the wallet: the
// buttons change that value, save it, and leave the wallet without an entry.
TEST_P(CheatEventPointsTest, ChangeTheEventBarsOwnValue) {
  const EventPointsCase& c = GetParam();
  // Set before opening, so that anything this call publishes is cleared and cannot mix with the
  // tap's own message.
  resourceManager.SetEventValue(c.held);
  Open();
  const engine::LogCapture changing;
  Tap(c.button);
  // An exact comparison of floats holds here because the cases use small whole numbers, which a
  // float stores without rounding.
  EXPECT_EQ(resourceManager.EventValue(), c.left);
  EXPECT_FALSE(UserStaticStorage::Current()->resourcesValues.contains(ResourceType::EventValue));
  // The save request stands alone: a change of event points publishes none of the wallet's
  // "Earned", "Wasted" or "Changed" messages.
  EXPECT_THAT(messages.Take(), ElementsAre("Storage"));
  EXPECT_THAT(changing.Texts(), ElementsAreArray(c.log));
}

// A take stops at zero as in the wallet: 100 from 30 leaves 0, not -70, and logs the same kind of
// line.
INSTANTIATE_TEST_SUITE_P(
    EventPoints, CheatEventPointsTest,
    ::testing::Values(EventPointsCase{"Grant", 30, "EventValue_Earn_100", 130, {}},
                      EventPointsCase{"Take", 130, "EventValue_Spend_10", 120, {}},
                      EventPointsCase{"TakeMoreThanHeld", 30, "EventValue_Spend_100", 0,
                                      {"type: EventValue  value: 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The progress reset puts a new empty record in place of the whole save, saves it, and only then
// asks for the session to start again from the boot.
TEST_F(CheatMenuScreenTest, DeleteProgressLeavesAnEmptyRecordSavesItAndRestartsTheSession) {
  // The reference serves only to fill the record. After the tap the test asks for the current
  // record afresh, since this one may no longer be the live save.
  UserStorage& old = *UserStaticStorage::Current();
  // Each kind of value gets an entry, so a reset that forgot one of them would leave a record
  // unequal to an empty one.
  old.intValues["_tutorial_Greeting_"] = 1;
  old.floatValues["_current_event_value_"] = 12.5f;
  old.stringValues["_current_character_"] = "Mila";
  old.npcParamsValues["_npc_params_Mila_"] = NPCParamsData{"Mila_cloth_1"};
  for (const ResourceType type : screen.resorucesValues) Hold(type, 500);
  Open();

  Tap("deleteProgressButton");

  EXPECT_EQ(*UserStaticStorage::Current(), UserStorage{});
  // The list is exact, so the reset announces no change of any single resource.
  EXPECT_THAT(messages.Take(), ElementsAre("Storage", "RestartSession"));
  // Types that never had an amount set are read too: one without an entry must count as 0.
  for (const ResourceType type : {ResourceType::Default, ResourceType::Money, ResourceType::Energy,
                                  ResourceType::Crystals, ResourceType::Jackpot, ResourceType::EventValue}) {
    EXPECT_EQ(Wallet(type), 0) << ToString(type);
  }
  // The manager was built before the reset, so these reads also show that it does not go on
  // answering with the old record's values.
  EXPECT_EQ(resourceManager.EventValue(), 0);
  EXPECT_EQ(resourceManager.MaxEventIndex(), 0);
}

TEST_F(CheatMenuScreenTest, CloseHidesTheMenuAndHandsTheHubBackItsControls) {
  Open();
  Tap("closeButton");
  EXPECT_FALSE(screen.IsShown());
  EXPECT_THAT(messages.Take(), ElementsAre("Screen CheatMenu off", "EnableMainUI"));
}

TEST_F(CheatMenuScreenTest, TheSlotMachineButtonHidesTheMenuAndLoadsTheSlotsScene) {
  Open();
  Tap("slotMachineButton");
  EXPECT_FALSE(screen.IsShown());
  // Unlike closing, this way out does not publish "EnableMainUI", so the hub is not given its
  // controls back.
  EXPECT_THAT(messages.Take(), ElementsAre("Screen CheatMenu off"));
  EXPECT_THAT(scenes.loaded, ElementsAre("Slots"));
  EXPECT_THAT(scenes.unloaded, IsEmpty());
}

// The shipped tables hold the menu's fixed texts in every language they carry.
TEST(CheatMenuTextsTest, AreShippedInEveryLanguage) {
  // The language tables are shared by the whole process and this test has no fixture, so it clears
  // them itself, before and after.
  ProcessState::Reset();
  engine::Bus bus;
  LocalizationProvider::SetLocalizationFiles(
      LocalizationProvider::ReadLocalizationFiles(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Localization"));
  LocalizationProvider::Initialize(bus);
  // Stops the test unless both languages are there; with an empty list the loop below would check
  // nothing and pass.
  ASSERT_THAT(LocalizationProvider::GetAvaliableLanguages(), ElementsAre(GameLanguage::English, GameLanguage::Russian));
  const engine::LogCapture lookups;
  for (const char* key : {"CheatMenu.Title", "CheatMenu.Close", "CheatMenu.DeleteProgress", "CheatMenu.SlotMachine"}) {
    for (const GameLanguage language : LocalizationProvider::GetAvaliableLanguages()) {
      // A lookup that gives back the key itself counts as a missing text. The log, which must stay
      // empty, is the second sign.
      EXPECT_NE(LocalizationProvider::GetText(key, language), key) << ToString(language);
    }
  }
  EXPECT_THAT(lookups.Texts(), IsEmpty());
  ProcessState::Reset();
}

}  // namespace
