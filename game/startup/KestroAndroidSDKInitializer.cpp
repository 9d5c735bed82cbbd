/*
 * Takes the player from the start of the SDK to the game server's answer through a chain of
 * callbacks. Start() starts the SDK, its sign-in result reaches LoginResultCallback(), which sends
 * the handshake, and the reply comes to Callback_GameHandshake(), which publishes it on the bus or
 * arms _handshakeRetry to send again. content.active doubles as the mark that no answer has come
 * yet. The other timer, _timer, serves the repeat button alone.
 */
#include "game/startup/KestroAndroidSDKInitializer.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log/ClipForLog.h"
#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/screens/Style.h"
#include "game/core/KestroTokenParser.h"
#include "game/core/StartupMessages.h"

namespace {

constexpr std::string_view SandboxEnvironment = "SANDBOX";
constexpr float kDisabledAlpha = 0.5f;

// The overlay's root, over the whole canvas, its background covering what lies beneath.
engine::Node& AddOverlay(engine::Canvas& canvas) {
  auto& overlay = canvas.AddChild("SignIn");
  overlay.Stretch();
  // Added before the panel, so it lies beneath it.
  auto& background = overlay.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Dim;
  return overlay;
}

void LogException(const std::exception& e) {
  engine::Log::Error("GameHandshake Exception");
  engine::Log::Exception(e.what());
}

}  // namespace

KestroAndroidSDKInitializer::KestroAndroidSDKInitializer(engine::Bus& bus, engine::FrameLoop& loop,
                                                         engine::KestroSdk& sdk, engine::Canvas& canvas)
    : content(AddOverlay(canvas)),
      panel(style::AddPanel(content, "panel")),
      repeatLogInButton(style::AddButton(panel, "repeatLogInButton", bus, loop)),
      _bus(bus),
      _loop(loop),
      _sdk(sdk),
      _title(panel, "title", style::TitleFont, "SignIn.Title"),
      _message(panel, "message", style::BodyFont, "SignIn.Message", style::Mist),
      _repeatLabel(repeatLogInButton, "label", style::ButtonFont, "SignIn.RepeatButton"),
      _repeatClick(repeatLogInButton.onClick.Add([this] { RepeatLogInClick(); })) {
  panel.SetChildOrder({&repeatLogInButton, &_title.text, &_message.text});
  panel.Place({0.5f, 0.5f}, {0, 0}, {900, 600});
  _title.text.Place({0.5f, 0}, {0, 60}, {820, 100});
  _message.text.Place({0.5f, 0}, {0, 180}, {820, 180});
  repeatLogInButton.Place({0.5f, 1}, {0, -60}, {640, 130});
  repeatLogInButton.active = false;
  _sdk.SetSignInCallback([this](bool wasSuccess) { LoginResultCallback(wasSuccess); });
}

void KestroAndroidSDKInitializer::Start() {
  PublishLoadingStep(2);
  // The countdown runs whatever the sign-in does. If the overlay is already hidden when it ends,
  // the button is switched on under a hidden parent and the player sees nothing.
  StartTimer(durationActivateLogInButton, [this] { repeatLogInButton.active = true; });
  _sdk.Start();
}

// _timer is one slot for both of the button's delays: 60 seconds until it appears, then 30 after a
// click until it can be clicked again. A call made while one is pending is dropped, not queued.
void KestroAndroidSDKInitializer::StartTimer(float duration, std::function<void()> action) {
  if (_timer.Active()) return;  // a one-shot timer stops being active as it fires
  _timer = _loop.After(duration, std::move(action));
}

void KestroAndroidSDKInitializer::RepeatLogInClick() {
  if (!repeatLogInButton.active || !repeatLogInButton.interactable) return;  // a disabled button takes no click
  SetRepeatInteractable(false);
  // Accepted because the button shows only after the 60 second timer has fired, which leaves
  // _timer free.
  StartTimer(durationActivateInteractible, [this] { SetRepeatInteractable(true); });
  _sdk.OpenSignInPage();
}

// A disabled button looks faded.
void KestroAndroidSDKInitializer::SetRepeatInteractable(bool interactable) {
  repeatLogInButton.interactable = interactable;
  repeatLogInButton.alpha = interactable ? 1.0f : kDisabledAlpha;
}

// Each successful sign-in sends a handshake and reports step 3, whatever becomes of that
// handshake. After a failed one nothing is sent and the overlay stays, with the repeat button as
// the player's way on.
void KestroAndroidSDKInitializer::LoginResultCallback(bool wasSuccess) {
  if (!wasSuccess) {
    engine::Log::Info("Завершение LoginResultCallback");
    return;
  }
  LogUserFacts();
  SendGameHandshake();
  PublishLoadingStep(3);
}

void KestroAndroidSDKInitializer::LogUserFacts() {
  const bool sandbox = _sdk.EnvironmentName() == SandboxEnvironment;
  const auto user = _sdk.User();
  engine::Log::Info("grade: " + std::to_string(user.grade) + (sandbox ? " (always 2 on sandbox)" : ""));
  engine::Log::Info(std::string("is test user: ") + (user.isTestUser ? "Yes" : "No") +
                    (sandbox ? " (always No on sandbox)" : ""));
  engine::Log::Info("language: " + user.language);
  if (_sdk.IsStreaming()) engine::Log::Info("running in streaming mode");
}

void KestroAndroidSDKInitializer::SendGameHandshake() {
  _handshakeRetry.Cancel();  // this attempt takes the place of one still waiting
  engine::Log::Info("---");
  engine::Log::Info("GameHandshake Start");
  try {
    _sdk.RequestGameHandshake(
        [this](const engine::KestroHandshakeRawResult& rawResult) { Callback_GameHandshake(rawResult); });
  } catch (const std::exception& e) {
    LogException(e);
  }
}

// Two codes are checked in turn: the HTTP status of the SDK's request, then game_rc, the game
// server's own. Status 503 is logged and asked again after 2 seconds, and so is 200 with game_rc
// 0, while 200 with game_rc 200 hides the overlay and publishes the message. An exception while
// parsing is logged and also leads to a retry.
void KestroAndroidSDKInitializer::Callback_GameHandshake(const engine::KestroHandshakeRawResult& rawResult) {
  bool answered = false;
  try {
    if (rawResult.responseCode < 200 || rawResult.responseCode > 299) {
      engine::Log::Error("GameHandshake Failure when contacting Kestro API");
      engine::Log::Error("Http Status Code: " + std::to_string(rawResult.responseCode));
      engine::Log::Error("Http Response Body: " + engine::ClipForLog(rawResult.body));
    } else {
      const auto handshake = engine::KestroSdk::ParseHandshake(rawResult);
      engine::Log::Info("GameHandshake received response from Kestro server");
      if (handshake.game_rc == 0) {
        engine::Log::Info(
            "Kestro Server was unable to receive any response from the Game Handshake server. Details: " +
            engine::ClipForLog(handshake.message));
      } else {
        engine::Log::Info("Response code from Game Server: " + std::to_string(handshake.game_rc));
        // The payload holds the bearer token: the log gets it masked.
        engine::Log::Info("Payload received from Game Server: " +
                          engine::ClipForLog(KestroTokenParser::MaskToken(handshake.message)));
        // Set before publishing, so an exception that comes out of the publish is logged below
        // without the handshake being sent again.
        answered = true;
        content.active = false;
        _bus.Publish(HandshakeRequest{handshake.message});
      }
    }
  } catch (const std::exception& e) {
    LogException(e);
  }
  engine::Log::Info("finally Callback_GameHandshake");
  // The boot waits for the save, which needs this answer: the overlay stays and asks again. Once
  // an answer came (the overlay is gone), a late failure of an earlier attempt changes nothing.
  if (!answered && content.active) _handshakeRetry = _loop.After(RetryDelay, [this] { SendGameHandshake(); });
}

// The steps share one event type, LoadingGameComplete, and only step_id tells them apart: 2 from
// Start(), 3 after a successful sign-in.
void KestroAndroidSDKInitializer::PublishLoadingStep(int step) {
  AnalyticEventMessage message;
  message.analyticEventType = AnalyticEventType::LoadingGameComplete;
  message.step_id = step;
  _bus.Publish(message);
}
