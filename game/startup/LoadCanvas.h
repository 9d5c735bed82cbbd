#pragma once
// The loading screen: the game's picture and logo, a title and the bar that fills toward each
// LoadGameProgressMessage's value over its duration, from wherever it stands. It covers whatever
// lies beneath it and carries the privacy popup. When the game proper begins
// (LoadMainSceneMessage) it goes away, nodes, popup and all.
//
//   LoadCanvas                      the root, over the whole canvas
//     background, logo, title, hint
//     progressSlider                0..1
//     progressText                  "N%"
//     PrivacyPoliticsPopup          see PrivacyPoliticsPopup.h

#include <memory>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/startup/PrivacyPoliticsPopup.h"
#include "game/core/StartupMessages.h"

class LoadCanvas {
 public:
  // The view goes onto `canvas` at once, the bar at 0 and "0%". It lives on through the change
  // of scene until LoadMainSceneMessage.
  LoadCanvas(engine::Canvas& canvas, engine::Bus& bus, engine::FrameLoop& loop);
  LoadCanvas(const LoadCanvas&) = delete;
  LoadCanvas& operator=(const LoadCanvas&) = delete;
  ~LoadCanvas();

  bool IsDestroyed() const { return _view == nullptr; }
  // The view's root and its popup; nullptr once destroyed.
  engine::Node* Root() const;
  PrivacyPoliticsPopup* PrivacyPopup() const;

 private:
  struct View;

  void OnProgress(const LoadGameProgressMessage& message);
  engine::Routine Fill(float start, float duration);
  void Show(float value);
  void Destroy();

  engine::FrameLoop& _loop;
  std::unique_ptr<View> _view;
  float _targetValue = 0.0f;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _fill;
};
