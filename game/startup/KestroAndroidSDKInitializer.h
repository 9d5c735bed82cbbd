#pragma once
// The platform sign-in of the first scene: starts the publisher SDK, waits for its sign-in, asks
// for the game handshake and publishes the game server's answer as HandshakeRequest (the save
// loader reads the token from it). A handshake that gets no answer from the game server is tried
// again every 2 seconds. The sign-in overlay stays until the game server has answered; 60 seconds
// after start a button on it lets the player open the sign-in page again.
//
//   SignIn                  the overlay (`content`), over the whole canvas
//     background            dims and covers what lies beneath
//     panel/title, panel/message
//     panel/repeatLogInButton

#include <functional>

#include "engine/bus/Bus.h"
#include "engine/platform/KestroSdk.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/screens/ButtonScalable.h"
#include "game/startup/LocalizedLabel.h"

class KestroAndroidSDKInitializer {
 public:
  static constexpr double RetryDelay = 2.0;  // seconds before a failed handshake is tried again

  // Puts the overlay onto `canvas` (the repeat button hidden) and registers the sign-in callback;
  // nothing starts before Start().
  KestroAndroidSDKInitializer(engine::Bus& bus, engine::FrameLoop& loop, engine::KestroSdk& sdk,
                              engine::Canvas& canvas);
  KestroAndroidSDKInitializer(const KestroAndroidSDKInitializer&) = delete;
  KestroAndroidSDKInitializer& operator=(const KestroAndroidSDKInitializer&) = delete;

  // Reports loading step 2, arms the timer that shows the repeat button and starts the SDK with
  // its automatic sign-in.
  void Start();

  // Runs `action` once after `duration` seconds, unless a timer is already pending: then nothing.
  void StartTimer(float duration, std::function<void()> action);
  // The repeat button's click: disabled for a while, and the sign-in page opens.
  void RepeatLogInClick();
  void LoginResultCallback(bool wasSuccess);
  void SendGameHandshake();
  void Callback_GameHandshake(const engine::KestroHandshakeRawResult& rawResult);

  engine::Node& content;  // the sign-in overlay
  engine::Image& panel;
  ButtonScalable& repeatLogInButton;
  float durationActivateLogInButton = 60;
  float durationActivateInteractible = 30;

 private:
  void SetRepeatInteractable(bool interactable);
  void LogUserFacts();
  void PublishLoadingStep(int step);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::KestroSdk& _sdk;
  LocalizedLabel _title;
  LocalizedLabel _message;
  LocalizedLabel _repeatLabel;
  engine::Subscription _repeatClick;
  engine::TimerHandle _timer;
  engine::TimerHandle _handshakeRetry;
};
