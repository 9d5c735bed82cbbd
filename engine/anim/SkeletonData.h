#pragma once
// What a skeleton-animated figure is made of, as authored in JSON: its skins (one picture each,
// by content path), and its named animations, each with a duration, whether it loops by default,
// and a simple motion: key-framed curves of the figure's offset, scale, alpha and rotation.
//
//   {
//     "defaultSkin": "Casual",
//     "startingAnimation": "idle",
//     "skins": { "Casual": "Art/Characters/Anna/Casual.svg", "Dress": "Art/Characters/Anna/Dress.svg" },
//     "animations": {
//       "idle": { "duration": 3, "loop": true,
//                 "y": { "ease": "InOutSine", "keys": [[0, 0], [1.5, -14], [3, 0]] },
//                 "scale": { "keys": [[0, 1], [1.5, 1.01], [3, 1]] } },
//       "action": { "duration": 1.5, "alpha": { "keys": [[0, 0], [0.3, 1], [1.2, 1], [1.5, 0]] } }
//     }
//   }
//
// Curves: "x" and "y" in canvas pixels (y grows downwards), "scale" and "alpha" as factors,
// "rotation" in degrees clockwise. Keys are [time, value] in ascending time within the duration;
// the value holds before the first key and after the last. Between two keys the curve's "ease"
// (a name of engine::Ease, Linear when left out) shapes each step.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/time/Ease.h"

namespace engine {

struct AnimationCurve {
  std::vector<std::pair<double, float>> keys;  // (time, value), ascending time; never empty
  Ease ease = Ease::Linear;

  float Evaluate(double time) const;
};

// Where a figure stands, relative to its laid-out rect: what the animations move.
struct SkeletonPose {
  float x = 0;
  float y = 0;
  float scale = 1;
  float alpha = 1;
  float rotation = 0;

  friend bool operator==(const SkeletonPose&, const SkeletonPose&) = default;
};

struct SkeletonAnimationData {
  double duration = 0;  // seconds, above zero
  bool loop = false;    // when played without saying
  std::optional<AnimationCurve> x, y, scale, alpha, rotation;

  // Writes the channels this animation drives at `time` into `pose`, leaving the others.
  void Apply(double time, SkeletonPose& pose) const;
};

struct SkeletonData {
  std::map<std::string, Sprite, std::less<>> skins;
  std::string defaultSkin;        // one of skins
  std::string startingAnimation;  // played on track 0 from the start; empty: none
  std::map<std::string, SkeletonAnimationData, std::less<>> animations;

  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  const Sprite* FindSkin(std::string_view name) const;
};

// Strict, as authored data is: throws DataError naming `sourceName` and the field for anything
// missing, malformed or inconsistent (an unknown default skin or starting animation, keys out of
// order or outside the duration, an unknown ease).
SkeletonData ReadSkeletonData(const nlohmann::json& json, std::string_view sourceName);
SkeletonData LoadSkeletonData(const std::filesystem::path& file);

}  // namespace engine
