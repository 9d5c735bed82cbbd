/*
 * Advances a figure's animation tracks each frame, composes their curves into one pose and draws
 * the current skin with it. The state of a track is shared between the figure's map and the
 * TrackEntry handles given to callers. Whenever a track is replaced, cleared or dropped with the
 * figure, its state is marked ended before the map lets go of it, so a handle kept elsewhere still
 * learns the outcome.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace engine {

const std::string& TrackEntry::AnimationName() const {
  // A handle without state still has to return a reference, so it refers to this one lasting empty
  // string.
  static const std::string none;
  return state_ ? state_->animationName : none;
}

SkeletonAnimation::SkeletonAnimation(std::string name, FrameLoop& loop, SkeletonData data)
    : Node(std::move(name)), _loop(loop) {
  SetSkeletonData(std::move(data));
  _update = _loop.OnFrame([this] { Update(_loop.DeltaTime()); });
}

SkeletonAnimation::~SkeletonAnimation() { EndAll(); }

void SkeletonAnimation::SetSkeletonData(SkeletonData data) {
  EndAll();
  _data = std::move(data);
  _skin = _data.defaultSkin;
  SetSlotsToSetupPose();
  if (!_data.startingAnimation.empty()) SetAnimation(0, _data.startingAnimation, true);
}

bool SkeletonAnimation::SetSkin(std::string_view skinName) {
  if (!_data.FindSkin(skinName)) return false;
  _skin = std::string(skinName);
  return true;
}

Sprite SkeletonAnimation::SkinSprite() const {
  const Sprite* sprite = _data.FindSkin(_skin);
  return sprite ? *sprite : Sprite{};
}

TrackEntry SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName) {
  const SkeletonAnimationData* animation = _data.FindAnimation(animationName);
  // An unknown name passes false for the loop here; the overload below looks it up again and
  // reports the error.
  return SetAnimation(trackIndex, animationName, animation && animation->loop);
}

TrackEntry SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  const SkeletonAnimationData* animation = _data.FindAnimation(animationName);
  if (!animation) {
    Log::Error("Animation not found: " + std::string(animationName) + " (" + name + ")");
    return {};
  }
  ClearTrack(trackIndex);
  auto state = std::make_shared<detail::TrackState>();
  state->animationName = std::string(animationName);
  // The track keeps its own copy of the animation, so it does not point into _data.
  state->animation = *animation;
  state->loop = loop;
  _tracks[trackIndex] = state;
  return TrackEntry(std::move(state));
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  const auto found = _tracks.find(trackIndex);
  if (found == _tracks.end()) return;
  found->second->ended = true;
  _tracks.erase(found);
}

TrackEntry SkeletonAnimation::Current(int trackIndex) const {
  const auto found = _tracks.find(trackIndex);
  return found == _tracks.end() ? TrackEntry{} : TrackEntry(found->second);
}

void SkeletonAnimation::EndAll() {
  for (auto& [index, state] : _tracks) state->ended = true;
  _tracks.clear();
}

void SkeletonAnimation::Update(double deltaTime) {
  if (!ActiveInHierarchy()) return;  // a hidden figure stands still, as it does on the platform
  SkeletonPose pose;
  for (auto& [index, track] : _tracks) {
    const double duration = track->animation.duration;
    track->time += deltaTime;
    if (track->time >= duration - kTimeTolerance) {
      // Stays set from here on, so for a loop it means that at least one pass has finished.
      track->complete = true;
      // A loop carries on from where the frame left it; a single play holds its last frame.
      track->time = track->loop ? std::fmod(std::max(track->time - duration, 0.0), duration) : duration;
    }
    track->animation.Apply(track->time, pose);
  }
  _pose = pose;
}

void SkeletonAnimation::DrawSelf(DrawList& list, const Placement& at) const {
  const Sprite sprite = SkinSprite();
  if (!enabled || sprite.IsEmpty()) return;
  const Rect& rect = at.world;
  const float worldScale = at.scale;
  const float pivotX = rect.x + rect.w * pivot.x;
  const float pivotY = rect.y + rect.h * pivot.y;
  const float w = rect.w * _pose.scale;
  const float h = rect.h * _pose.scale;
  // Scales about the pivot: for x = 0, a width of 100, pivot 0.5 and pose scale 1.2, the pivot
  // lies at 50 and the new left edge at 50 - 60 = -10. The pose's offset is in the figure's own
  // units and needs the world scale; w and h come from a rect already in world units.
  const Rect posed{pivotX - w * pivot.x + _pose.x * worldScale, pivotY - h * pivot.y + _pose.y * worldScale, w, h};
  const Color tint = color.WithAlpha(color.a * _pose.alpha);
  list.commands.push_back(DrawImage{sprite, posed, Tint(tint, at), rotation + _pose.rotation});
}

}  // namespace engine
