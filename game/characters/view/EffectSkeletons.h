#pragma once
// The one-shot effects of the room (the gift sparkles, the change of clothes, the flat's change):
// a single picture that plays the animation "action" once, popping up and fading out.

#include <string_view>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"

inline constexpr std::string_view EffectAnimationName = "action";

// `duration` seconds, above zero.
engine::SkeletonData EffectSkeleton(engine::Sprite art, double duration);
