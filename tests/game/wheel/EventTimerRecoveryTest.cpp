// The wheel event's period on the server clock (fetched from a scripted server, then ticking on
// the manual frame loop).
#include "game/wheel/EventTimerRecoveryController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourceManager.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "tests/game/link/LinkTest.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

constexpr double kPeriod = 4 * 3600;
const TimeSpan kPeriodSpan(4, 0, 0);

class EventPeriodTest : public LinkTest {
 protected:
  EventPeriodTest() { settings.updateEventTime = static_cast<float>(kPeriod); }

  void SetUp() override {
    LinkTest::SetUp();
    AnswerTime("2024-05-01 12:00:00");
    clockLoader.Start();
    ASSERT_TRUE(RunUntil([] { return !DataTimeLoader::CurrentTime().IsDefault(); }));
    // Half a second off the clock's ticks, so a deadline and a tick never fall on the same instant.
    loop.Advance(0.5);
  }

  void AnswerTime(const std::string& time) {
    server.Reply("GET", "/v1/time", {200, R"({"utc_now": ")" + time + R"("})"});
  }
  // The clock fetched again, as on a return from the background.
  void MoveClockTo(const std::string& time) {
    AnswerTime(time);
    bus.Publish(ApplicationFocusMessage{true});
    Settle();
  }

  static DateTime Now() { return DataTimeLoader::CurrentTime(); }
  static UserStorage& Save() { return *UserStaticStorage::Current(); }
  static std::string& StoredDeadline() { return Save().stringValues["_next_event_time_"]; }
  // A returning player's save: `cycles` periods counted, points and milestone on the bar.
  static void StoreProgress(int cycles, float points, int milestone) {
    Save().intValues["_event_cycle_"] = cycles;
    Save().floatValues["_current_event_value_"] = points;
    Save().intValues["_max_event_value_"] = milestone;
  }

  void LoadSave() { bus.Publish(LoadSavesReques{}); }

  // Read from the save record itself.
  void ExpectEmptyBar() const {
    EXPECT_EQ(resources.EventValue(), 0);
    EXPECT_EQ(resources.MaxEventIndex(), 0);
  }
  void ExpectPeriodFromNow() const {
    EXPECT_EQ(controller.GetNextEventTime(), Now() + kPeriodSpan);
    EXPECT_EQ(StoredDeadline(), (Now() + kPeriodSpan).ToStoredText());
  }
  int Cycle() const { return data.GetEventCycleIndex(); }

  RouletteSettings settings;
  ResourcesSettings start;
  UserData userData{bus, start};
  ResourceManager resources{userData, bus};
  RouletteDataProvider data{settings, resources, bus};
  EventTimerRecoveryController controller{settings, bus, loop};
  DataTimeLoader clockLoader{bus, loop, http, address};
};

TEST_F(EventPeriodTest, ANewPlayerStartsTheirFirstPeriodAtLoad) {
  LoadSave();

  EXPECT_EQ(Cycle(), 1);
  ExpectPeriodFromNow();
  EXPECT_FALSE(controller.IsTimerEnded());
}

TEST_F(EventPeriodTest, APeriodEndingWhileTheGameRunsCountsOneCycleAndEmptiesTheBar) {
  LoadSave();
  const DateTime end = controller.GetNextEventTime();
  resources.SetEventValue(17);
  resources.SetMaxEventIndex(2);

  loop.FastForward(kPeriod - 1);
  EXPECT_EQ(Cycle(), 1);
  EXPECT_EQ(resources.EventValue(), 17);

  loop.FastForward(1);
  EXPECT_EQ(Now(), end);
  EXPECT_EQ(Cycle(), 2);
  ExpectEmptyBar();
  ExpectPeriodFromNow();

  loop.FastForward(kPeriod);
  EXPECT_EQ(Cycle(), 3) << "periods follow each other while the game runs";
}

TEST_F(EventPeriodTest, APeriodStillRunningAtLoadGoesOnToItsStoredEnd) {
  const DateTime end = Now() + TimeSpan(1, 0, 0);
  StoredDeadline() = end.ToStoredText();
  StoreProgress(5, 9, 1);
  LoadSave();

  EXPECT_EQ(Cycle(), 5);
  EXPECT_EQ(resources.EventValue(), 9);
  EXPECT_EQ(controller.GetNextEventTime(), end);

  loop.FastForward(3600);
  EXPECT_EQ(Cycle(), 6);
  ExpectEmptyBar();
}

// Two and a half periods went by while the game was closed.
TEST_F(EventPeriodTest, APeriodThatEndedWhileAwayCountsOnceAndTheNextStartsAtTheReturn) {
  StoredDeadline() = (Now() - TimeSpan(10, 0, 0)).ToStoredText();
  StoreProgress(5, 9, 3);
  LoadSave();

  EXPECT_EQ(Cycle(), 6);
  ExpectEmptyBar();
  ExpectPeriodFromNow();
}

TEST_F(EventPeriodTest, AnUnreadableStoredEndIsLoggedAndTreatedAsAbsent) {
  StoredDeadline() = "next Tuesday";
  StoreProgress(5, 9, 1);
  LoadSave();

  EXPECT_TRUE(log.Contains("next_event_time \"next Tuesday\""));
  EXPECT_EQ(Cycle(), 6);
  ExpectEmptyBar();
  ExpectPeriodFromNow();
  loop.FastForward(kPeriod);
  EXPECT_EQ(Cycle(), 7) << "the new period has its timer";
}

// The frame loop stands still while the game is suspended; the server clock, fetched again on the
// return, has moved on past the end of the period.
TEST_F(EventPeriodTest, APeriodThatEndedWhileSuspendedEndsOnTheReturnOnceAndTheNextStartsThen) {
  LoadSave();
  loop.FastForward(3600);
  resources.SetEventValue(7);

  MoveClockTo("2024-05-01 23:00:00");
  EXPECT_EQ(Cycle(), 2);
  ExpectEmptyBar();
  ExpectPeriodFromNow();

  resources.SetEventValue(3);
  loop.FastForward(kPeriod - 3600);  // when the timer set before the suspension was due
  EXPECT_EQ(Cycle(), 2);
  EXPECT_EQ(resources.EventValue(), 3);
  loop.FastForward(3600);
  EXPECT_EQ(Cycle(), 3);
}

}  // namespace
