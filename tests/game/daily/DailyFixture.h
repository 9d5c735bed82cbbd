#pragma once
// Shared fixture of the daily reward tests: the daily controller on a manual frame loop with a
// week of days, the server clock answered by a scripted server and ticking with the loop, the
// wallet, the analytics' day counting, a clean save and the shipped translations. Day n pays n
// hundred money (day 7 the most).
//
//   ServerTimeIs(At(0));
//   LoadSave(3, At(-7 * Day));          // day 4 next, unlocked a week ago
//   EXPECT_TRUE(controller.IsBonusAvailable());

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/daily/DailyRewardController.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/screens/LocalizationProvider.h"
#include "tests/game/link/LinkTest.h"

class DailyTest : public LinkTest {
 public:  // the cases' tables read these too
  static constexpr double Day = 24 * 60 * 60;
  // A moment `seconds` from the base time of the tests, 20:00 server time.
  static engine::DateTime At(double seconds) { return engine::DateTime(2025, 3, 14, 20, 0, 0).AddSeconds(seconds); }

 protected:
  static constexpr const char* StoredDayKey = "_daily_Reward_Index_";
  static constexpr const char* StoredUnlockKey = "_next_daily_reward_";

  void SetUp() override {
    LinkTest::SetUp();
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
    LocalizationProvider::Initialize(bus);
  }

  // `days` days, day n paying n hundred money.
  static DailyRewardSettings Days(int days) {
    DailyRewardSettings settings;
    for (int day = 1; day <= days; ++day) {
      settings.dailyRewardsDatas.push_back(
          {.rewardsDatas = {{.resourceType = ResourceType::Money, .sprite = {"Art/Icons/Money.svg"}, .count = day * 100}}});
    }
    return settings;
  }

  static engine::DateTime Now() { return DataTimeLoader::CurrentTime(); }

  // The server clock reads `time` now, and a second more every second of the loop.
  void ServerTimeIs(engine::DateTime time) {
    LinkTest::ServerTimeIs(loader, time);
    // Half a second into that second, so that the timers under test never fall on the clock's
    // own ticks.
    loop.Advance(0.5);
  }

  // The save as downloaded, with `day` stored as the next day (none: nothing stored) and
  // `unlock` as its unlock text, then loaded as the loading sequence does.
  void LoadSave(std::optional<int> day, std::optional<std::string> unlock) {
    if (day) Save().intValues[StoredDayKey] = *day;
    if (unlock) Save().stringValues[StoredUnlockKey] = *unlock;
    bus.Publish(LoadSavesReques{});
  }
  void LoadSave(int day, engine::DateTime unlock) { LoadSave(day, unlock.ToStoredText()); }

  static UserStorage& Save() { return *UserStaticStorage::Current(); }
  static std::optional<int> StoredDay() {
    const auto found = Save().intValues.find(StoredDayKey);
    return found == Save().intValues.end() ? std::nullopt : std::optional(found->second);
  }
  static std::optional<std::string> StoredUnlock() {
    const auto found = Save().stringValues.find(StoredUnlockKey);
    return found == Save().stringValues.end() ? std::nullopt : std::optional(found->second);
  }

  int Money() const { return userData.Resources.Get(ResourceType::Money, false); }

  DailyRewardSettings settings = Days(7);
  ResourcesSettings startingResources{.Dollars = 0, .Energy = 0, .Crystals = 0};
  DataTimeLoader loader{bus, loop, http, address};
  UserData userData{bus, startingResources};
  AnalyticsSettings analyticsSettings{.serverUrl = "/v1/analytics/events", .apiKey = "e3b9a27c0f5d4816b2c7e09a4f1d63b8"};
  AnalyticsController analytics{bus, loop, http, address, analyticsSettings};
  DailyRewardController controller{settings, bus, loop};
};

template <class Param>
class DailyTestWithParam : public DailyTest, public ::testing::WithParamInterface<Param> {};
