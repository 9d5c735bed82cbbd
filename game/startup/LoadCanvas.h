#pragma once
// The loading screen's bar: fills toward each LoadGameProgressMessage's value over its duration,
// from wherever it stands, and goes away when the game proper begins. Its view comes with the
// screens; until then the bar's value and text are plain state.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "game/startup/StartupMessages.h"

class LoadCanvas {
 public:
  // Starts at 0 and "0%"; it survives the change of scene until LoadMainSceneMessage.
  LoadCanvas(engine::Bus& bus, engine::FrameLoop& loop);
  LoadCanvas(const LoadCanvas&) = delete;
  LoadCanvas& operator=(const LoadCanvas&) = delete;

  float ProgressValue() const { return progressValue; }      // the bar, 0 to 1
  const std::string& ProgressText() const { return progressText; }  // "N%"
  bool IsDestroyed() const { return _destroyed; }

 private:
  void OnProgress(const LoadGameProgressMessage& message);
  engine::Routine Fill(float start, float duration);
  void Show(float value);
  void Destroy();

  engine::FrameLoop& _loop;
  float progressValue = 0.0f;
  std::string progressText;
  float _targetValue = 0.0f;
  bool _destroyed = false;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _fill;
};
