/*
 * Builds the data for a one-picture effect in code: a single default skin holding the art and one
 * animation that scales and fades it.
 */
#include "game/characters/view/EffectSkeletons.h"

#include <string>
#include <utility>

engine::SkeletonData EffectSkeleton(engine::Sprite art, double duration) {
  engine::SkeletonAnimationData action;
  action.duration = duration;
  action.scale = engine::AnimationCurve{{{0, 0.6f}, {duration * 0.3, 1.05f}, {duration, 1.15f}}, engine::Ease::OutQuad};
  // With a duration of 1.5 the picture is fully opaque from 0.3 to 1.05 seconds and gone at 1.5.
  action.alpha = engine::AnimationCurve{{{0, 0}, {duration * 0.2, 1}, {duration * 0.7, 1}, {duration, 0}}};
  engine::SkeletonData data;
  data.skins.emplace("default", std::move(art));
  data.defaultSkin = "default";
  data.animations.emplace(std::string(EffectAnimationName), std::move(action));
  return data;
}
