// The wheel event's period across a restart, in a whole game against a real server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/wheel/EventTimerRecoveryController.h"
#include "game/wheel/RouletteDataProvider.h"
#include "tests/game/support/GameHarness.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

constexpr const char* kEndKey = "_next_event_time_";

// The first run starts a new player's period and earns points on the event bar; the player comes
// back once that period is over (its stored end has passed). The second run counts one cycle,
// empties the bar and starts the next period from the return, and the server keeps all of it.
TEST(EventPeriodScenarioTest, APeriodThatEndedBetweenRunsIsCountedOnceAndEmptiesTheBar) {
  GameHarness harness;
  Game& first = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  EXPECT_EQ(first.Get<RouletteDataProvider>().GetEventCycleIndex(), 1) << "a new player's first period";
  first.Get<ResourceManager>().SetEventValue(14);
  first.Get<ResourceManager>().SetMaxEventIndex(2);
  ASSERT_TRUE(harness.Quit());

  std::optional<UserStorage> save = harness.StoredSave();
  ASSERT_TRUE(save);
  ASSERT_EQ(save->floatValues["_current_event_value_"], 14);
  ASSERT_EQ(save->stringValues[kEndKey], first.Get<EventTimerRecoveryController>().GetNextEventTime().ToStoredText());
  save->stringValues[kEndKey] = (DataTimeLoader::CurrentTime() - TimeSpan(0, 10, 0)).ToStoredText();
  harness.StoreSave(*save);

  Game& second = harness.Restart();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  EXPECT_EQ(second.Get<RouletteDataProvider>().GetEventCycleIndex(), 2);
  EXPECT_EQ(second.Get<ResourceManager>().EventValue(), 0);
  EXPECT_EQ(second.Get<ResourceManager>().MaxEventIndex(), 0);
  const DateTime end = second.Get<EventTimerRecoveryController>().GetNextEventTime();
  const double period = second.Get<RouletteSettings>().updateEventTime;
  const double left = (end - DataTimeLoader::CurrentTime()).TotalSeconds();
  EXPECT_LE(left, period);
  EXPECT_GT(left, period - 5) << "the next period starts at the return";
  ASSERT_TRUE(harness.Quit());

  const std::optional<UserStorage> kept = harness.StoredSave();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->intValues.at("_event_cycle_"), 2);
  EXPECT_EQ(kept->floatValues.at("_current_event_value_"), 0);
  EXPECT_EQ(kept->intValues.at("_max_event_value_"), 0);
  EXPECT_EQ(kept->stringValues.at(kEndKey), end.ToStoredText());
}

}  // namespace
