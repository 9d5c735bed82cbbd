#pragma once
// A skeleton-animated figure on the UI tree: it wears one skin (a picture) at a time and plays named
// animations on numbered tracks. Each frame, while the figure is active in the tree, its tracks
// advance by the frame's time and the pose (offset, scale, alpha, rotation relative to the laid-out
// rect) is rebuilt from the setup pose with the tracks applied in ascending order, so a higher
// track overrides the channels it drives. The picture is drawn scaled about the node's pivot.
//
//   auto& figure = room.AddChild<engine::SkeletonAnimation>("figure", loop, LoadSkeletonData(file));
//   figure.SetSkin("Dress");
//   figure.SetSlotsToSetupPose();
//   engine::TrackEntry gift = figure.SetAnimation(0, "action", false);
//   co_await engine::WaitForComplete(gift);
//
// A non-looping animation holds its last frame until its track is cleared or given another one.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/render/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Node.h"

namespace engine {

class SkeletonAnimation : public Node {
 public:
  // `loop` must outlive the figure's updates (its handle ends them with the figure).
  SkeletonAnimation(std::string name, FrameLoop& loop, SkeletonData data = {});
  ~SkeletonAnimation() override;

  // Takes new data: every track ends, the default skin goes on in the setup pose and the starting
  // animation, if any, plays looped on track 0.
  void SetSkeletonData(SkeletonData data);
  const SkeletonData& Data() const { return _data; }

  // False, and the skin stays, for a name the data has no skin for.
  bool SetSkin(std::string_view skinName);
  const std::string& Skin() const { return _skin; }
  // The picture of the current skin; empty without data.
  Sprite SkinSprite() const;

  // Back to the setup pose at once; the tracks apply again on the next update.
  void SetSlotsToSetupPose() { _pose = {}; }
  const SkeletonPose& Pose() const { return _pose; }

  // Plays `animationName` on the track from its start, ending the entry the track had; loops as
  // authored unless told. An unknown name logs an error, leaves the track as it was and gives an
  // ended entry.
  TrackEntry SetAnimation(int trackIndex, std::string_view animationName);
  TrackEntry SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  // An empty animation without mixing: the track plays nothing, and what it drove goes back to the
  // setup pose (or to a lower track) on the next update.
  void ClearTrack(int trackIndex);
  // What the track plays; an ended entry when nothing.
  TrackEntry Current(int trackIndex) const;

  bool enabled = true;  // the renderer: a disabled figure draws nothing, and still animates
  Color color;          // tints the picture

 protected:
  void DrawSelf(DrawList& list, const Placement& at) const override;

 private:
  void Update(double deltaTime);
  void EndAll();

  FrameLoop& _loop;
  SkeletonData _data;
  std::string _skin;
  SkeletonPose _pose;
  std::map<int, std::shared_ptr<detail::TrackState>> _tracks;
  TimerHandle _update;
};

}  // namespace engine
