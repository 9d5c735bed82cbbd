#pragma once
// The tutorial overlay (Tutorial): it dims the game, shows a bubble with the step's hint and cuts
// a window (the mask), with a pointing hand, around the control the player should press. Tapping
// the window, or the dimmed background when the step allows it, ends the step.
//
//   Tutorial
//     backgroundButton            the full-screen dim; takes every tap outside the window
//       shadeTop, shadeBottom, shadeLeft, shadeRight   the dim, drawn around the window
//     mask                        the window frame, placed on the step's target
//       maskButton                inside the window
//     pointer                     the hand, on the window
//     dialogueObject              the bubble
//       dialogueText              the hint (localizeDialogueText)
//
// A step shows on TutorialStartMessage; the overlay does not check done flags, the starters do.

#include <optional>

#include "engine/bus/Bus.h"
#include "engine/render/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/Style.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/tutorial/TutorialSettings.h"

class TutorialScreen : public BaseScreen {
 public:
  TutorialScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  // Listens for TutorialStartMessage for the screen's lifetime.
  void Construct(TutorialSettings& tutorialSettings, TutorialProvider& tutorialProvider);

  // Shows the step's record; a step without one is ignored.
  void ShowTutorial(TutorialType tutorialType);
  // Active: dimmed and tappable. Otherwise lighter and not tappable (it still covers the game).
  void ShowTutorialBackground(bool active);
  void ShowMaskWindow(const TutorialData& data);
  void AddBackgroundButtonListener(bool active, const TutorialData& data);
  void AddMaskButtonListener(bool active, const TutorialData& data);
  // Marks the step's completeTutorials done, hides, announces the end, starts the next step.
  void OnTutorialClick(const TutorialData& data);

  engine::Color activateColor = style::Dim;
  engine::Color disableColor = style::Dim.WithAlpha(0.35f);  // the step waits for the window

  engine::Button& backgroundButton;
  engine::Image& mask;
  engine::Button& maskButton;
  engine::Image& pointer;
  engine::Image& dialogueObject;
  LocalizedText localizeDialogueText;

 protected:
  void OnHide() override;

 private:
  // Where the step points, on the canvas: its registered target's centre, or maskWindowPosition.
  engine::Vec2 TargetPosition(const TutorialData& data) const;
  // From canvas coordinates to the overlay's own.
  engine::Vec2 ToLocal(engine::Vec2 canvasPoint) const;
  // Lays the dim around `window` (overlay coordinates), or over everything without one.
  void LayoutShade(std::optional<engine::Rect> window);
  void PointAt(engine::Vec2 position);

  engine::Image& _shadeTop;
  engine::Image& _shadeBottom;
  engine::Image& _shadeLeft;
  engine::Image& _shadeRight;
  TutorialSettings* _tutorialSettings = nullptr;
  TutorialProvider* _tutorialProvider = nullptr;
  engine::Subscription _backgroundClick;
  engine::Subscription _maskClick;
  engine::TweenHandle _pointerAnimation;
};
