#pragma once
// One animation played on a track of a SkeletonAnimation, as the player of it sees it: what plays,
// how far it is, and whether it has completed or been replaced. A routine waits for it with
//
//   TrackEntry entry = effect.SetAnimation(1, "action", false);
//   co_await WaitForComplete(entry);
//
// An entry outlives its figure harmlessly: a destroyed figure ends all of its entries.

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/SkeletonData.h"
#include "engine/time/Routine.h"

namespace engine {

namespace detail {

struct TrackState {
  std::string animationName;
  SkeletonAnimationData animation;
  bool loop = false;
  double time = 0;        // seconds played, within one loop
  bool complete = false;  // reached its end once
  bool ended = false;     // replaced, cleared or its figure gone
};

}  // namespace detail

class TrackEntry {
 public:
  // No animation at all: already ended (what an unknown animation name gives).
  TrackEntry() = default;

  const std::string& AnimationName() const;
  bool Loop() const { return state_ && state_->loop; }
  double TrackTime() const { return state_ ? state_->time : 0; }
  double Duration() const { return state_ ? state_->animation.duration : 0; }
  // Played to its end once; a looping animation completes at the end of its first loop.
  bool IsComplete() const { return state_ && state_->complete; }
  // Taken off its track (replaced or cleared) or its figure destroyed, or never played.
  bool IsEnded() const { return !state_ || state_->ended; }

 private:
  friend class SkeletonAnimation;
  explicit TrackEntry(std::shared_ptr<detail::TrackState> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::TrackState> state_;
};

// Resumes the routine on the first frame the entry has completed, or has ended without completing
// (a replaced animation never completes, and nothing should wait for it forever).
inline WaitUntil WaitForComplete(TrackEntry entry) {
  return WaitUntil([entry = std::move(entry)] { return entry.IsComplete() || entry.IsEnded(); });
}

}  // namespace engine
