#include "game/startup/LoadCanvas.h"

#include <algorithm>

#include "engine/data/Format.h"

LoadCanvas::LoadCanvas(engine::Bus& bus, engine::FrameLoop& loop) : _loop(loop) {
  Show(0.0f);
  _subscriptions += bus.Subscribe<LoadGameProgressMessage>([this](const LoadGameProgressMessage& m) { OnProgress(m); });
  _subscriptions += bus.Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) { Destroy(); });
}

void LoadCanvas::OnProgress(const LoadGameProgressMessage& message) {
  _targetValue = std::clamp(message.value, 0.0f, 1.0f);
  _fill = _loop.Start(Fill(progressValue, message.duration));  // replacing the handle stops a running fill
}

engine::Routine LoadCanvas::Fill(float start, float duration) {
  for (double elapsed = 0; elapsed < duration; elapsed += _loop.DeltaTime()) {
    const auto part = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    Show(start + part * (_targetValue - start));
    co_await engine::NextFrame();
  }
  Show(_targetValue);
}

void LoadCanvas::Show(float value) {
  progressValue = value;
  progressText = engine::Format("{0:F0}%", value * 100.0f);
}

void LoadCanvas::Destroy() {
  _fill.Cancel();
  _subscriptions.Dispose();
  _destroyed = true;
}
