#pragma once
// The full-screen fader: on a FaderRequest it shows itself and fades its image over two seconds,
// FadeOut from clear to opaque (the image stays on), FadeIn from opaque to clear (then off).

#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "game/screens/BaseScreen.h"

class FaderScreen : public BaseScreen {
 public:
  FaderScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Awake() override;

  engine::Image& fader;

 private:
  // Directions other than FadeOut and FadeIn do nothing.
  void Fade(FADE fadeDir, float fadeDuration, float StartDelay);
  engine::Routine Run(float from, float to, float fadeDuration, float StartDelay);
  void SetAlpha(float alpha);

  engine::RoutineHandle _fade;
};
