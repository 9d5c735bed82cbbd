#pragma once
// Shared fixture of the energy tests: the wallet and the regeneration service on a manual frame
// loop, the server clock answered by a scripted server and ticking with the loop, a clean save,
// and the shipped translations. Recovery is the shipped one (300 s, 1 unit, 100 at most).
//
//   ServerTimeIs(At(0));
//   LoadSave(90, At(-47 * 60 - 30));   // 90 energy, the interval started 47:30 ago
//   EXPECT_EQ(Energy(), 99);

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/energy/EnergyRecoveryProvider.h"
#include "game/screens/LocalizationProvider.h"
#include "tests/game/link/LinkTest.h"

class EnergyTest : public LinkTest {
 protected:
  static constexpr const char* StoredStartKey = "_last_energy_resurrection_time_";

  EnergyTest() {
    settings.energyRecoveryTime = 300;
    settings.maxValueEnergy = 100;
    settings.amountEnergyRestored = 1;
  }

  void SetUp() override {
    LinkTest::SetUp();
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
    LocalizationProvider::Initialize(bus);
  }

  // A moment `seconds` from the base time of the tests.
  static engine::DateTime At(double seconds) { return engine::DateTime(2025, 3, 14, 12, 0, 0).AddSeconds(seconds); }

  // The server clock reads `time` now, and a second more every second of the loop: the clock is
  // fetched (again), as on start or on coming back to the game.
  void ServerTimeIs(engine::DateTime time) {
    LinkTest::ServerTimeIs(loader, time);
    // Half a second into that second, so that the timers under test never fall on the clock's
    // own ticks.
    loop.Advance(0.5);
  }

  // The save as downloaded, `energy` in the wallet and `storedStart` as the interval start (none:
  // nothing stored), then loaded as the loading sequence does.
  void LoadSave(int energy, std::optional<std::string> storedStart) {
    UserStaticStorage::Current()->resourcesValues[ResourceType::Energy] = energy;
    if (storedStart) UserStaticStorage::Current()->stringValues[StoredStartKey] = *storedStart;
    bus.Publish(LoadSavesReques{});
  }
  void LoadSave(int energy, engine::DateTime start) { LoadSave(energy, start.ToStoredText()); }

  std::optional<std::string> StoredStart() const {
    const auto& values = UserStaticStorage::Current()->stringValues;
    const auto found = values.find(StoredStartKey);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }

  int Energy() const { return userData.Resources.Get(ResourceType::Energy, false); }
  int Crystals() const { return userData.Resources.Get(ResourceType::Crystals, false); }

  // Runs the loop until `seconds` have passed since `from` (a loop time).
  void AdvanceTo(double from, double seconds) { loop.Advance(from + seconds - loop.Time()); }

  GameSettings settings;
  ResourcesSettings startingResources{.Dollars = 0, .Energy = 100, .Crystals = 0};
  DataTimeLoader loader{bus, loop, http, address};
  UserData userData{bus, startingResources};
  EnergyRecoveryProvider provider{userData, settings, bus, loop};
};

template <class Param>
class EnergyTestWithParam : public EnergyTest, public ::testing::WithParamInterface<Param> {};
