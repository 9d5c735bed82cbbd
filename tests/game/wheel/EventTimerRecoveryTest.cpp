// The wheel event's period on the server clock (fetched from a scripted server, then ticking on
// the manual frame loop) and its countdown widget.
#include "game/wheel/EventTimerRecoveryController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourceManager.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/screens/LocalizationProvider.h"
#include "game/wheel/EventTimerRecoveryWidget.h"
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

TEST(EventTimerRecoveryWidgetTest, CountdownShowsTotalHoursAndMinutesAloneInTheLastHour) {
  const struct {
    TimeSpan remaining;
    const char* shown;
  } cases[] = {
      {TimeSpan(24, 30, 0), "24:30:00"},   {TimeSpan(2, 3, 0, 0), "51:00:00"}, {TimeSpan(23, 59, 59), "23:59:59"},
      {TimeSpan(1, 0, 0), "01:00:00"},     {TimeSpan(1, 5, 3), "01:05:03"},    {TimeSpan(0, 59, 59), "59:59"},
      {TimeSpan(0, 4, 7), "04:07"},        {TimeSpan(0, 0, 1), "00:01"},       {TimeSpan(), "00:00:00"},
      {-TimeSpan(0, 0, 5), "00:00:00"},    {-TimeSpan(3, 0, 0), "00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventTimerRecoveryWidget::GetFormat(c.remaining), c.shown) << c.remaining.Ticks();
  }
}

class EventTimerRecoveryWidgetOnScreenTest : public EventPeriodTest {
 protected:
  void SetUp() override {
    EventPeriodTest::SetUp();
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Localization"));
    LocalizationProvider::Initialize(bus);
    widget = std::make_unique<EventTimerRecoveryWidget>("eventTimerRecoveryWidget", bus, loop);
    widget->Construct(controller);
  }

  const std::string& Shown() const { return widget->localizeTimerText.text; }

  // Made once the process state is put back, which drops every language listener.
  std::unique_ptr<EventTimerRecoveryWidget> widget;
};

TEST_F(EventTimerRecoveryWidgetOnScreenTest, TicksEverySecondWhileEnabledAndFollowsTheNextPeriodAtOnce) {
  LoadSave();
  EXPECT_FALSE(widget->localizeTimerText.active);

  widget->OnEnable();
  EXPECT_TRUE(widget->localizeTimerText.active);
  EXPECT_EQ(Shown(), "Event ends in 04:00:00");
  loop.Advance(1.0);
  EXPECT_EQ(Shown(), "Event ends in 03:59:59");
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  EXPECT_EQ(Shown(), "До конца события 03:59:59");
  LocalizationProvider::SetLanguage(GameLanguage::English);

  loop.FastForward(kPeriod - 1.5);
  EXPECT_EQ(Shown(), "Event ends in 00:01");
  loop.FastForward(1);
  EXPECT_EQ(Shown(), "Event ends in 04:00:00") << "the new period, without waiting for the tick";

  widget->OnDisable();
  loop.Advance(5);
  EXPECT_EQ(Shown(), "Event ends in 04:00:00");
}

// The period that ended while the player was away was counted and emptied at load; the widget,
// shown only later when the player opens the wheel, must not do it again over new points.
TEST_F(EventTimerRecoveryWidgetOnScreenTest, ShownAfterAStartAtLoadItNeitherCountsAgainNorWipesNewPoints) {
  StoredDeadline() = (Now() - TimeSpan(5, 0, 0)).ToStoredText();
  StoreProgress(5, 9, 3);
  LoadSave();
  ASSERT_EQ(Cycle(), 6);
  resources.SetEventValue(12);
  resources.SetMaxEventIndex(1);

  widget->OnEnable();
  EXPECT_EQ(Cycle(), 6);
  EXPECT_EQ(resources.EventValue(), 12);
  EXPECT_EQ(resources.MaxEventIndex(), 1);
  EXPECT_EQ(Shown(), "Event ends in 04:00:00");
}

}  // namespace
