#pragma once
// The wheel screen made as loading makes it, on a fresh save and a manual clock, with a small
// rate table and milestone table in memory, the draws pinned, and a stand-in for the prize
// presentation: it holds every RouletteRewardMessage until the test ends it, as the presentation
// does when its last copy lands (the prize's action, then EndedRouletteAnimationRewardMessage).
//
//   cell  angle  type        reward  draws      cell  angle  type        reward  draws
//   0     0      Money       100     0..19      4     180    EventValue  50      50..69
//   1     45     Crystals    5       20..29     5     225    Jackpot     1000    70..74
//   2     90     Energy      10      30..39     6     270    Dialoge     0       75..84
//   3     135    Flirt       0       40..49     7     315    Money       250     85..99
//
//   milestones: 30 points -> 100 Crystals, 40 -> 20 Energy, 50 -> 500 Money; 10 points per bet unit

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/GameSettings.h"
#include "game/core/ResourceManager.h"
#include "game/core/UserData.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteRewardProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "game/wheel/WheelMessages.h"
#include "game/wheel/WheelScreen.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/screens/Tap.h"

// The draw for each cell of the table above, its first number.
enum Draw : int { kMoney100 = 0, kCrystals5 = 20, kEnergy10 = 30, kFlirt = 40, kEvent = 50, kJackpot = 70,
                  kDialoge = 75, kMoney250 = 85 };

inline RouletteSettings SmallWheel() {
  RouletteSettings settings;
  settings.rewardEventValue = 10;
  settings.updateEventTime = 3600;
  const auto entry = [](RouletteRewardType type, float degrees, int spawnRate, int reward) {
    return RouletteRateData{.rewardType = type, .degrees = degrees, .spawnRate = spawnRate, .reward = reward};
  };
  settings.rouletteRateSettings.datas = {
      entry(RouletteRewardType::Money, 0, 20, 100),        entry(RouletteRewardType::Crystals, 45, 10, 5),
      entry(RouletteRewardType::Energy, 90, 10, 10),       entry(RouletteRewardType::Flirt, 135, 10, 0),
      entry(RouletteRewardType::EventValue, 180, 20, 50),  entry(RouletteRewardType::Jackpot, 225, 5, 1000),
      entry(RouletteRewardType::Dialoge, 270, 10, 0),      entry(RouletteRewardType::Money, 315, 15, 250)};
  settings.rouletteRewardSettings.datas = {{30, ResourceType::Crystals, 100},
                                           {40, ResourceType::Energy, 20},
                                           {50, ResourceType::Money, 500}};
  settings.eventRewardsDatas = {{ResourceType::Crystals, {"Art/Icons/Crystals.svg"}},
                                {ResourceType::Energy, {"Art/Icons/Energy.svg"}},
                                {ResourceType::Money, {"Art/Icons/Money.svg"}}};
  return settings;
}

inline GameSettings WheelGameSettings() {
  GameSettings settings;
  settings.maxValueEnergy = 100;
  for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy,
                                  ResourceType::Jackpot, ResourceType::EventValue}) {
    settings.resourcesRewardData.push_back({type, {"Art/Icons/" + std::string(ToString(type)) + ".svg"}});
  }
  return settings;
}

const LocalizationFile kWheelTexts{"Wheel.csv",
                                   "key;English\n"
                                   "LuckyWheel.CellText.Jackpot;JACKPOT\n"
                                   "LuckyWheel.CellText.FLIRT;Flirt\n"
                                   "LuckyWheel.CellText.DIALOG;Chat\n"
                                   "LuckyWheel.CellText.ENERGY;Energy\n"
                                   "LuckyWheel.Bet;Bet {0}\n"
                                   "LuckyWheel.Spin;Spin\n"
                                   "LuckyWheel.Stop;Stop\n"
                                   "LuckyWheel.Event;Event prize\n"};

// Holds each presented prize until the test ends it.
class Presentation {
 public:
  explicit Presentation(engine::Bus& bus) : _bus(bus) {
    _heard = bus.Subscribe<RouletteRewardMessage>([this](const RouletteRewardMessage& m) {
      lines.push_back(std::string(ToString(m.resourceType)) + " " + std::to_string(m.rewardCount));
      _pending.push_back(m);
    });
  }

  bool Running() const { return !_pending.empty(); }
  // The oldest presentation lands: its action, then its end (which may present the next one).
  void End() {
    ASSERT_FALSE(_pending.empty()) << "no presentation to end";
    const RouletteRewardMessage message = _pending.front();
    _pending.pop_front();
    if (message.action) message.action();
    _bus.Publish(EndedRouletteAnimationRewardMessage{});
  }
  // Ends presentations until none is running; `frames` runs between them.
  template <class Frames>
  void EndAll(Frames frames) {
    while (Running()) {
      End();
      frames();
    }
  }

  std::vector<std::string> lines;  // every prize presented: "Money 150"

 private:
  engine::Bus& _bus;
  std::deque<RouletteRewardMessage> _pending;
  engine::Subscription _heard;
};

class WheelFixture : public LocalizationFixture {
 protected:
  WheelFixture() {
    Load({kWheelTexts});
    userData.Resources.Set(ResourceType::Money, false, 500);
    userData.Resources.Set(ResourceType::Crystals, false, 20);
    userData.Resources.Set(ResourceType::Energy, false, 100);
    // The spin step of the tutorial is behind the player unless a test says otherwise.
    UserStaticStorage::Current()->intValues["tutorial_RouletteSpinButton_"] = 1;
    screen.wheelManager.SetRandomSource([this] {
      EXPECT_FALSE(draws.empty()) << "a draw nobody pinned";
      if (draws.empty()) return 0;
      const int draw = draws.front();
      draws.pop_front();
      return draw;
    });
    _analytics = bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) { analytics.push_back(m); });
    _screens = bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) { screensOpened.push_back(m); });
  }

  // As loading makes the screen, then opens it as the hub's wheel button does.
  void MakeAndOpen() {
    screen.Construct(tutorial, resources, gameSettings, dataProvider, rewardProvider, settings);
    screen.Awake();
    screen.Hide();
    screen.Start();
    bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  }

  WheelManager& wheel() { return screen.wheelManager; }
  void TapSpin() { Tap(canvas, "LuckyWheel//TurnButton"); }
  void TapBet() { Tap(canvas, "LuckyWheel//betButton"); }
  // A finger held on the spin button, and lifted.
  void PressSpin() { finger.Down(Centre(SpinButton())); }
  void ReleaseSpin() { finger.Up(Centre(SpinButton())); }
  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }
  engine::Button& SpinButton() { return screen.wheelManager.TurnButton; }
  // One spin on `draw`, tapped, and its whole turn.
  void SpinOnce(int draw) {
    draws.push_back(draw);
    TapSpin();
    loop.Advance(WheelManager::TurnTime + 0.1);
  }
  void EndAllPresentations() { presentation.EndAll([this] { loop.Advance(0.1); }); }
  std::string Text(const std::string& path) { return canvas.Find<engine::Text>("LuckyWheel//" + path)->text; }
  bool Blocked() { return screen.wheelManager.blockScreenImage.active; }
  int Energy() { return resources.Energy(); }
  int Money() { return resources.Dollars(); }
  int Crystals() { return resources.Crystals(); }
  int StoredInt(const std::string& key) { return UserStaticStorage::Current()->intValues[key]; }
  std::vector<AnalyticEventMessage> Analytics(AnalyticEventType type) {
    std::vector<AnalyticEventMessage> found;
    for (const AnalyticEventMessage& m : analytics) {
      if (m.analyticEventType == type) found.push_back(m);
    }
    return found;
  }
  int NotEnoughEnergyOpened() {
    return static_cast<int>(std::ranges::count_if(screensOpened, [](const ChangeScreenMessage& m) {
      return m.screenId == ScreenId::NotEnoughEnergy && m.enabled;
    }));
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  RouletteSettings settings = SmallWheel();
  GameSettings gameSettings = WheelGameSettings();
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager resources{userData, bus};
  RouletteDataProvider dataProvider{settings, resources, bus};
  RouletteRewardProvider rewardProvider;
  TutorialProvider tutorial{gameSettings, bus};
  WheelScreen screen{canvas, bus, loop};
  Presentation presentation{bus};
  engine::Pointer finger{canvas};
  std::deque<int> draws;
  std::vector<AnalyticEventMessage> analytics;
  std::vector<ChangeScreenMessage> screensOpened;

 private:
  engine::Subscription _analytics;
  engine::Subscription _screens;
};
