/*
 * Answers a FaderRequest by showing the screen and starting a routine that moves the image's alpha
 * from one end to the other, a step per frame. The routine's handle is kept in _fade, and only the
 * alpha changes, so the image stays black.
 */
#include "game/screens/FaderScreen.h"

#include <algorithm>

namespace {

constexpr float kFadeDuration = 2;

}  // namespace

FaderScreen::FaderScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Fader, bus, loop), fader(content.AddChild<engine::Image>("fader")) {
  fader.Stretch();
  fader.color = engine::Color{0, 0, 0, 0};
}

void FaderScreen::Awake() {
  BaseScreen::Awake();
  _subscriptions += _bus.Subscribe<FaderRequest>([this](const FaderRequest& request) {
    Show();
    Fade(request.fadeType, kFadeDuration, 0);
  });
}

void FaderScreen::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
  switch (fadeDir) {
    case FADE::FadeOut:
      _fade = _loop.Start(Run(0, 1, fadeDuration, StartDelay));
      break;
    case FADE::FadeIn:
      _fade = _loop.Start(Run(1, 0, fadeDuration, StartDelay));
      break;
  }
}

engine::Routine FaderScreen::Run(float from, float to, float fadeDuration, float StartDelay) {
  if (StartDelay > 0) co_await engine::WaitSeconds(StartDelay);
  fader.enabled = true;
  SetAlpha(from);
  // t is the share of the fade already done: over 2 seconds with frames of 0.5 it takes 0, 0.25,
  // 0.5 and 0.75.
  for (float t = 0; t < 1; t += static_cast<float>(_loop.DeltaTime()) / fadeDuration) {
    SetAlpha(from + std::clamp(t, 0.0f, 1.0f) * (to - from));
    co_await engine::NextFrame();
  }
  // The loop stops before it draws t = 1, so the exact end value is set here.
  SetAlpha(to);
  fader.enabled = to > from;  // a fade to clear leaves nothing to cover the screen
}

void FaderScreen::SetAlpha(float alpha) { fader.color = fader.color.WithAlpha(alpha); }
