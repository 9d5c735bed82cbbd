// The energy counter with its countdown, placed in a view as a host would place it.
#include "game/energy/EnergyRecoveryTimerWidget.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/core/CoreMessages.h"
#include "tests/game/energy/EnergyFixture.h"

namespace {

using engine::TimeSpan;

struct CountdownCase {
  const char* name;
  TimeSpan left;
  const char* text;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

// CountdownText is called on the class itself, so these cases need no widget, bus or clock and do
// without the energy fixture.
class CountdownTextTest : public testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTextTest, ShowsMinutesAndSeconds) {
  EXPECT_EQ(EnergyRecoveryTimerWidget::CountdownText(GetParam().left), GetParam().text);
}

// Fractions are cut, not rounded up, so 0.4 s reads 00:00. A negative time, here minus 1:30 from a
// timer that is overdue, is held at 00:00 and shows no minus sign.
INSTANTIATE_TEST_SUITE_P(Cases, CountdownTextTest,
                         testing::Values(CountdownCase{"MinutesAndSeconds", TimeSpan(0, 47, 5), "47:05"},
                                         CountdownCase{"LongestInterval", TimeSpan(0, 59, 59), "59:59"},
                                         CountdownCase{"AFractionOfASecond", TimeSpan::FromSeconds(0.4), "00:00"},
                                         CountdownCase{"Over", TimeSpan(), "00:00"},
                                         CountdownCase{"OverALateTimer", TimeSpan(0, -1, -30), "00:00"}),
                         [](const testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

class EnergyRecoveryTimerWidgetTest : public EnergyTest {
 protected:
  // Made once the process state is clean, so that its texts hear language changes.
  void SetUp() override {
    EnergyTest::SetUp();
    widget = &host.AddChild<EnergyRecoveryTimerWidget>("widget", bus, loop);
    // The tests change settings and load a save after this call, so the widget and provider have
    // to pick up values set later than Construct.
    widget->Construct(provider, settings);
  }

  // What the player reads: the count and, when shown, the countdown.
  std::string Shown() const {
    std::string shown = widget->energyCountText.text;
    // The countdown counts as shown only when its text is active in the hierarchy and its
    // background is enabled, so a half-hidden countdown drops out of the string.
    if (widget->timerText.ActiveInHierarchy() && widget->timerBackground.enabled) shown += " " + widget->timerText.text;
    return shown;
  }

  engine::Node host{"host"};
  EnergyRecoveryTimerWidget* widget = nullptr;
};

TEST_F(EnergyRecoveryTimerWidgetTest, CountsDownEverySecondUntilTheUnitComesAndHidesTheCountdownWhenFull) {
  // Set before LoadSave, because the catch-up and the timer work from it: 3000 - 175 = 2825 s are
  // left, which is 47:05.
  settings.energyRecoveryTime = 3000;
  ServerTimeIs(At(0));
  LoadSave(99, At(-175));
  bus.Publish(LoadMainSceneMessage{});
  widget->OnEnable();

  EXPECT_EQ(Shown(), "99/100 +1 in 47:05");
  EXPECT_FLOAT_EQ(widget->fillEnergyImage.fillAmount, 0.99f);
  loop.Advance(1);
  EXPECT_EQ(Shown(), "99/100 +1 in 47:04");

  // Together with the second above this makes 2826 s, one past the moment the unit is due.
  loop.Advance(2825);
  EXPECT_EQ(Shown(), "100/100");
  EXPECT_FLOAT_EQ(widget->fillEnergyImage.fillAmount, 1.f);
}

TEST_F(EnergyRecoveryTimerWidgetTest, FollowsEnergySpentAndBoughtWhileInViewOnly) {
  ServerTimeIs(At(0));
  LoadSave(100, At(0));
  bus.Publish(LoadMainSceneMessage{});
  widget->OnEnable();
  EXPECT_EQ(Shown(), "100/100");

  userData.Resources.Add(ResourceType::Energy, true, -3);  // a spin
  // Dropping below 100 starts a fresh interval, hence the full five minutes.
  EXPECT_EQ(Shown(), "97/100 +1 in 05:00");

  userData.Resources.Add(ResourceType::Energy, true, 2);  // bought in the popup
  bus.Publish(ShowResourcesCount{});
  // The loop has not advanced since the spin, and 99 is still below the maximum, so the interval
  // under way stays at 05:00.
  EXPECT_EQ(Shown(), "99/100 +1 in 05:00");
  userData.Resources.Add(ResourceType::Energy, true, 8);
  bus.Publish(ShowResourcesCount{});
  // 99 + 8 goes over the maximum and is kept; with nothing left to recover the countdown
  // disappears.
  EXPECT_EQ(Shown(), "107/100");

  host.active = false;
  widget->OnDisable();
  userData.Resources.Add(ResourceType::Energy, true, -50);
  bus.Publish(ShowResourcesCount{});
  EXPECT_EQ(widget->energyCountText.text, "107/100") << "not drawn while hidden";
  host.active = true;
  widget->OnEnable();
  // 107 - 50 = 57 was spent while hidden, so only the redraw in OnEnable can bring it to the
  // screen.
  EXPECT_EQ(Shown(), "57/100 +1 in 05:00");
}

TEST_F(EnergyRecoveryTimerWidgetTest, SpeaksThePlayersLanguage) {
  ServerTimeIs(At(0));
  LoadSave(40, At(-60));
  widget->OnEnable();
  // The language changes after the text was drawn and the loop is not advanced, so the change
  // itself must redraw it. 60 of 300 s have passed, leaving 04:00.
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  EXPECT_EQ(widget->timerText.text, "+1 через 04:00");
}

}  // namespace
