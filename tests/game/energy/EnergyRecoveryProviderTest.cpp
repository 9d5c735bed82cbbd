// Energy regeneration on the server clock: the catch-up for the time away when the save loads, the
// timer while the game runs (also one that runs late), and energy spent or gained meanwhile.
#include "game/energy/EnergyRecoveryProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "game/energy/EnergyMessages.h"
#include "tests/game/energy/EnergyFixture.h"

namespace {

using engine::TimeSpan;

constexpr double Minutes = 60;

struct CatchUpCase {
  const char* name;
  int amount;              // energy per 300 s interval
  int energy;              // in the save
  double away;             // seconds from the stored start to now; negative: the start lies ahead
  int expectedEnergy;
  double startMovedBy;     // seconds the stored start moves (back, when it lay ahead of now)
  double nextUnitIn;       // seconds until the timer adds the next unit; 0: full, no timer
};
void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }

class CatchUpTest : public EnergyTestWithParam<CatchUpCase> {};

TEST_P(CatchUpTest, CreditsWholeIntervalsUpToTheMaximumAndCarriesThePartOfAnInterval) {
  const CatchUpCase& c = GetParam();
  settings.amountEnergyRestored = c.amount;
  ServerTimeIs(At(0));
  LoadSave(c.energy, At(-c.away));

  EXPECT_EQ(Energy(), c.expectedEnergy);
  EXPECT_EQ(StoredStart(), At(-c.away + c.startMovedBy).ToStoredText());
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan::FromSeconds(c.nextUnitIn));

  const double loaded = loop.Time();
  if (c.nextUnitIn > 0) {
    AdvanceTo(loaded, c.nextUnitIn - 0.5);
    EXPECT_EQ(Energy(), c.expectedEnergy) << "not before the interval under way ends";
    AdvanceTo(loaded, c.nextUnitIn + 0.5);
    EXPECT_EQ(Energy(), c.expectedEnergy + c.amount);
  } else {
    AdvanceTo(loaded, 3600);
    EXPECT_EQ(Energy(), c.expectedEnergy) << "full: no timer";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatchUpTest,
    testing::Values(
        // 47:30 is 9 whole intervals; the 2:30 begun counts toward the next unit.
        CatchUpCase{"PartOfAnIntervalCarried", 1, 90, 47 * Minutes + 30, 99, 45 * Minutes, 2 * Minutes + 30},
        CatchUpCase{"WholeIntervalsOnly", 1, 40, 30 * Minutes, 46, 30 * Minutes, 5 * Minutes},
        // 24 intervals, but only 10 units are missing: full, and no timer.
        CatchUpCase{"CappedAtTheMaximum", 1, 90, 2 * 60 * Minutes, 100, 50 * Minutes, 0},
        // 10 intervals capped to the 3 missing units, whose 15 energy would reach 112.
        CatchUpCase{"FiveAUnitClampedToTheMaximum", 5, 97, 50 * Minutes, 100, 15 * Minutes, 0},
        CatchUpCase{"AlreadyFull", 1, 100, 2 * 60 * Minutes, 100, 0, 0},
        CatchUpCase{"LessThanAnInterval", 1, 40, 4 * Minutes, 40, 0, 1 * Minutes},
        // The clock went back: nothing is counted, and the interval starts now.
        CatchUpCase{"StartInTheFuture", 1, 50, -10 * Minutes, 50, -10 * Minutes, 5 * Minutes}),
    [](const testing::TestParamInfo<CatchUpCase>& info) { return info.param.name; });

struct StoredStartCase {
  const char* name;
  std::optional<std::string> stored;
  bool logged;  // a warning names the key
};
void PrintTo(const StoredStartCase& c, std::ostream* os) { *os << c.name; }

class MissingStartTest : public EnergyTestWithParam<StoredStartCase> {};

TEST_P(MissingStartTest, CountsFromNow) {
  ServerTimeIs(At(0));
  LoadSave(50, GetParam().stored);

  EXPECT_EQ(Energy(), 50);
  EXPECT_EQ(StoredStart(), At(0).ToStoredText());
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan(0, 5, 0));
  EXPECT_EQ(log.Contains("last_energy_resurrection_time"), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingStartTest,
                         testing::Values(StoredStartCase{"NothingStored", std::nullopt, false},
                                         StoredStartCase{"Empty", "", false},
                                         StoredStartCase{"Unreadable", "the day before yesterday", true}),
                         [](const testing::TestParamInfo<StoredStartCase>& info) { return info.param.name; });

TEST_F(EnergyTest, TheTimerAddsOneUnitAnIntervalUntilFull) {
  int counted = 0;
  const engine::Subscription watch =
      bus.Subscribe<EnergyCountChangedMessage>([&](const EnergyCountChangedMessage&) { ++counted; });
  ServerTimeIs(At(0));
  LoadSave(98, At(0));
  bus.Publish(LoadMainSceneMessage{});
  const double loaded = loop.Time();

  AdvanceTo(loaded, 300.5);
  EXPECT_EQ(Energy(), 99);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(StoredStart(), At(300).ToStoredText());
  AdvanceTo(loaded, 600.5);
  EXPECT_EQ(Energy(), 100);
  EXPECT_EQ(counted, 2);
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan());

  AdvanceTo(loaded, 3600);
  EXPECT_EQ(Energy(), 100) << "full: no timer";
  EXPECT_EQ(counted, 2);
}

// Back from 30 minutes in the background, the clock is fetched again and has moved on: the timer
// still due credits every interval that has passed since the interval began, not just one.
TEST_F(EnergyTest, ATimerThatRunsLateCreditsEveryWholeInterval) {
  ServerTimeIs(At(0));
  LoadSave(40, At(0));
  bus.Publish(LoadMainSceneMessage{});
  const double loaded = loop.Time();
  AdvanceTo(loaded, 100);
  ServerTimeIs(At(100 + 30 * Minutes + 100));

  AdvanceTo(loaded, 299);
  EXPECT_EQ(Energy(), 40) << "the timer runs on the game's own time";
  AdvanceTo(loaded, 300.5);
  EXPECT_EQ(Energy(), 47) << "35:00 of the 36:39 passed are 7 intervals";
  EXPECT_EQ(StoredStart(), At(35 * Minutes).ToStoredText());
  EXPECT_EQ((DataTimeLoader::CurrentTime() + provider.TimeLeftToResurrection()).ToStoredText(),
            At(40 * Minutes).ToStoredText())
      << "the next unit";
}

// The timer measures its interval on the game's own time: a clock fetched again and found a
// second behind does not hold the unit back.
TEST_F(EnergyTest, ATimerCreditsItsOwnIntervalWhenTheClockIsSetBackASecond) {
  ServerTimeIs(At(0));
  LoadSave(40, At(0));
  const double loaded = loop.Time();
  AdvanceTo(loaded, 100);
  ServerTimeIs(At(99));

  AdvanceTo(loaded, 300.5);
  EXPECT_EQ(Energy(), 41);
  EXPECT_EQ(StoredStart(), At(300).ToStoredText());
}

TEST_F(EnergyTest, SpendingFromFullStartsTheIntervalSpendingAgainKeepsItAndFillingUpStopsIt) {
  ServerTimeIs(At(0));
  LoadSave(100, At(-3 * 60 * Minutes));
  bus.Publish(LoadMainSceneMessage{});
  const double loaded = loop.Time();
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan());

  AdvanceTo(loaded, 42);
  userData.Resources.Add(ResourceType::Energy, true, -1);  // a spin
  EXPECT_EQ(StoredStart(), At(42).ToStoredText());
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan(0, 5, 0)) << "the full interval";

  AdvanceTo(loaded, 102);
  userData.Resources.Add(ResourceType::Energy, true, -3);
  EXPECT_EQ(StoredStart(), At(42).ToStoredText()) << "the interval under way goes on";
  EXPECT_EQ(provider.TimeLeftToResurrection(), TimeSpan(0, 4, 0));
  AdvanceTo(loaded, 342.5);
  EXPECT_EQ(Energy(), 97);

  userData.Resources.Add(ResourceType::Energy, true, 3);  // bought, or won
  AdvanceTo(loaded, 3600);
  EXPECT_EQ(Energy(), 100) << "full again: the timer stopped";
}

}  // namespace
