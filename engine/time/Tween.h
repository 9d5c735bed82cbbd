#pragma once
// Tweens: a value moved from one end to the other over time through a setter, with an ease, a
// delay, loops and a completion callback; sequences of tweens, pauses and callbacks.
//
//   tweens += loop.Play(ScaleTween(0.8f, 1.f, 0.3, [&](float s) { button.scale = s; })
//                           .SetEase(Ease::OutBack));
//   Sequence pulse;
//   pulse.Append(ScaleTween(1.f, 1.1f, 0.5, setScale).SetEase(Ease::OutBack))
//        .Append(ScaleTween(1.1f, 1.f, 0.5, setScale).SetEase(Ease::InOutQuad))
//        .AppendCallback([] { ... });
//   tweens += loop.Play(std::move(pulse));
//
// A played tween first writes its target on the next frame and never after it was killed, so a
// setter may capture an object whose owner holds the handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/time/Ease.h"
#include "engine/time/OwnedState.h"
#include "engine/time/Vec2.h"

namespace engine {

namespace detail {
class Track;
class TweenTrack;
class SequenceTrack;
class TweenState;
}  // namespace detail

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // loops alternate direction: there, back, there...
};

class Tween {
 public:
  // Moves a value from `from` to `to` (T: float, Vec2, or anything with + and * float).
  template <class T>
  Tween(T from, T to, double duration, std::type_identity_t<std::function<void(T)>> setter)
      : Tween(duration, [from, to, setter = std::move(setter)](double progress) {
          const auto k = static_cast<float>(progress);
          setter(static_cast<T>(from * (1 - k) + to * k));  // exact at both ends
        }) {}

  // Moves along a polyline at constant speed (eases that overshoot stop at the ends). Throws
  // std::invalid_argument for an empty path.
  static Tween Path(std::vector<Vec2> points, double duration, std::function<void(Vec2)> setter);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  // count: how many times it runs; -1 runs forever (such a tween never completes).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& OnComplete(std::function<void()> callback);

  // Delay plus all loops; infinity when it loops forever.
  double Length() const;

 private:
  friend class detail::TweenTrack;

  Tween(double duration, std::function<void(double)> apply);
  double PlayLength() const;  // all loops, without the delay

  std::function<void(double)> apply_;  // takes eased progress
  double duration_;
  double delay_ = 0;
  Ease ease_ = Ease::Linear;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::function<void()> onComplete_;
};

// Typed uses of a tween on one property of a target.
inline Tween MoveTween(Vec2 from, Vec2 to, double duration, std::function<void(Vec2)> setPosition) {
  return Tween(from, to, duration, std::move(setPosition));
}
inline Tween ScaleTween(float from, float to, double duration,
                        std::function<void(float)> setScale) {
  return Tween(from, to, duration, std::move(setScale));
}
// Alpha stays within [0, 1] even under an overshooting ease.
Tween FadeTween(float from, float to, double duration, std::function<void(float)> setAlpha);

// Tweens, pauses and callbacks on one timeline. Append puts an element after everything so far,
// Join starts it together with the element added just before (pauses included). The sequence
// completes when its last element ends.
class Sequence {
 public:
  Sequence();
  Sequence(Sequence&&) noexcept;
  Sequence& operator=(Sequence&&) noexcept;
  ~Sequence();

  Sequence& Append(Tween tween);
  Sequence& Append(Sequence sequence);
  Sequence& Join(Tween tween);
  Sequence& Join(Sequence sequence);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& OnComplete(std::function<void()> callback);

  double Length() const;

 private:
  friend class detail::TweenState;
  std::unique_ptr<detail::SequenceTrack> track_;
};

namespace detail {

// A played tween or sequence, shared by the loop and its handle.
class TweenState {
 public:
  TweenState(Tween tween, double startTime, std::uint64_t seq);
  TweenState(Sequence sequence, double startTime, std::uint64_t seq);
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;
  ~TweenState();

  void StepTo(double loopTime);
  void Complete();
  void Cancel();  // kill: no more writes, no completion callbacks
  bool Active() const;
  std::uint64_t Seq() const { return seq_; }

 private:
  std::unique_ptr<Track> track_;
  double startTime_;
  std::uint64_t seq_;
  bool killed_ = false;
};

}  // namespace detail

// Move-only: destroying, overwriting or Kill() stops the tween where it is.
class TweenHandle {
 public:
  TweenHandle() = default;

  void Kill() { state_.Reset(); }
  // Jumps to the end at once: final values written, pending callbacks and OnComplete run. A tween
  // that loops forever has no end and keeps running (Kill stops it).
  void Complete() {
    if (state_.Get()) state_.Get()->Complete();
  }
  bool Active() const { return state_.Get() && state_.Get()->Active(); }

 private:
  friend class FrameLoop;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  detail::OwnedState<detail::TweenState> state_;
};

}  // namespace engine
