#pragma once
// The energy counter with its countdown: "energy/maximum" on a filled bar and, while energy is
// below the maximum, "+amount in mm:ss" until the next unit comes back. Any view can place it
// (the wheel, the hub, the not-enough-energy popup) and calls OnEnable / OnDisable as it shows
// and hides it; the widget keeps itself up to date from then on, while it is in view.
//
//   auto& widget = panel.AddChild<EnergyRecoveryTimerWidget>("energyRecoveryTimerWidget", bus, loop);
//   widget.Construct(energyRecoveryProvider, gameSettings);
//   ... widget.OnEnable();   // in the host's OnShow
//
//   <name>                     Size() wide and tall, placed by the host
//     bar/fillEnergyImage      the track and its fill, energy / maximum
//     icon
//     energyCountText          "{0}/{1}"
//     timerBackground          hidden while full
//       localizeTimerText      "EnergyRecoveryTimer.Text": amount, then the countdown
//
// Energy sits below the wheel and does not hear its messages: a host on the wheel also calls
// UpdateView when a prize presentation ends (EndedRouletteAnimationRewardMessage).

#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/TimeSpan.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/energy/EnergyRecoveryProvider.h"
#include "game/screens/LocalizedText.h"

class EnergyRecoveryTimerWidget : public engine::Node {
 public:
  static constexpr const char* TimerKey = "EnergyRecoveryTimer.Text";
  static constexpr engine::Vec2 Size{440, 150};

  EnergyRecoveryTimerWidget(std::string name, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(EnergyRecoveryProvider& recoveryEnergyProvider, const GameSettings& gameSettings);

  // The host shows the widget: draw it now and count down every second.
  void OnEnable() { UpdateView(); }
  // The host hides it: the countdown stops.
  void OnDisable() { timerDisposable.Cancel(); }

  // The counter and the bar, then the countdown.
  void UpdateView();
  // The countdown, ticking every second, or nothing of it while energy is full.
  void ShowWidgetUI();
  void UpdateTimer();

  // "mm:ss" of the time left; "00:00" once it is over, or less than a second is left.
  static std::string CountdownText(engine::TimeSpan left);

  engine::Image& bar;
  engine::Image& fillEnergyImage;
  engine::Image& icon;
  engine::Text& energyCountText;
  engine::Image& timerBackground;
  engine::Text& timerText;

 private:
  // Redraws for a message only while the host shows the widget.
  template <class M>
  void UpdateOn();

  LocalizedText localizeTimerText;
  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::TimerHandle timerDisposable;
  EnergyRecoveryProvider* _recoveryEnergyProvider = nullptr;
  const GameSettings* _gameSettings = nullptr;
  engine::DisposableBag _subscriptions;
};
