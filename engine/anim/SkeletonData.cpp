/*
 * Turns authored JSON into checked skeleton data and evaluates its curves during play. The reading
 * functions pass a growing source text down, so an error names the file, the animation, the
 * channel and the key at fault. What they reject is what evaluation relies on: a curve that
 * reaches Evaluate through them has at least one key, with times in ascending order. A channel
 * missing from the JSON stays unset, and Apply then leaves that part of the pose to other tracks.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <array>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace engine {
namespace {

// The spellings accepted in JSON, matched exactly and with case. The array's size is written out,
// so it has to grow with a new entry.
constexpr std::array<std::pair<std::string_view, Ease>, 7> kEaseNames{{
    {"Linear", Ease::Linear},
    {"InOutSine", Ease::InOutSine},
    {"OutBack", Ease::OutBack},
    {"OutCubic", Ease::OutCubic},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InOutQuart", Ease::InOutQuart},
}};

Ease ReadEase(const nlohmann::json& curve, const std::string& source) {
  // A missing ease becomes the name "Linear" and goes through the same lookup as an authored one,
  // so that entry has to stay in the table.
  const auto name = OptionalField<std::string>(curve, "ease", source, "Linear");
  const auto found = std::ranges::find(kEaseNames, std::string_view(name), &std::pair<std::string_view, Ease>::first);
  if (found == kEaseNames.end()) ThrowFieldError(source, "ease", "unknown ease '" + name + "'");
  return found->second;
}

std::pair<double, float> ReadKey(const nlohmann::json& key, const std::string& source, std::size_t index) {
  const std::string field = "keys[" + std::to_string(index) + "]";
  if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
    ThrowFieldError(source, field, "expected [time, value]");
  }
  return {key[0].get<double>(), key[1].get<float>()};
}

std::optional<AnimationCurve> ReadCurve(const nlohmann::json& animation, std::string_view channel,
                                        const std::string& source, double duration) {
  const auto found = animation.find(channel);
  // An absent channel is allowed and differs from a malformed one, which throws below.
  if (found == animation.end()) return std::nullopt;
  const std::string curveSource = source + ": " + std::string(channel);
  if (!found->is_object()) throw DataError(curveSource + ": expected an object");
  AnimationCurve curve;
  curve.ease = ReadEase(*found, curveSource);
  const auto keys = RequireField<nlohmann::json>(*found, "keys", curveSource);
  if (!keys.is_array() || keys.empty()) ThrowFieldError(curveSource, "keys", "expected a non-empty array");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto key = ReadKey(keys[i], curveSource, i);
    // Both ends are allowed: with a duration of 3, keys at 0 and at 3 pass and one at 3.1 is
    // refused.
    if (key.first < 0 || key.first > duration) {
      ThrowFieldError(curveSource, "keys[" + std::to_string(i) + "]", "time outside the animation's duration");
    }
    // Equal times pass, which lets a curve jump: after [0, 0], the keys [1, 0] and [1, 5] hold 0
    // until time 1 and give 5 from then on.
    if (!curve.keys.empty() && key.first < curve.keys.back().first) {
      ThrowFieldError(curveSource, "keys[" + std::to_string(i) + "]", "time before the previous key's");
    }
    curve.keys.push_back(key);
  }
  return curve;
}

SkeletonAnimationData ReadAnimation(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw DataError(source + ": expected an object");
  SkeletonAnimationData animation;
  animation.duration = RequireField<double>(json, "duration", source);
  animation.loop = OptionalField<bool>(json, "loop", source, false);
  // Checked before the curves are read, because their key times are measured against it. Playback
  // also needs it above zero, since a loop takes its time modulo the duration. The negated form
  // refuses NaN too.
  if (!(animation.duration > 0)) ThrowFieldError(source, "duration", "must be above zero");
  animation.x = ReadCurve(json, "x", source, animation.duration);
  animation.y = ReadCurve(json, "y", source, animation.duration);
  animation.scale = ReadCurve(json, "scale", source, animation.duration);
  animation.alpha = ReadCurve(json, "alpha", source, animation.duration);
  animation.rotation = ReadCurve(json, "rotation", source, animation.duration);
  return animation;
}

// Returns a reference into the given document instead of a copy, so the result is valid only while
// that document lives.
const nlohmann::json& RequireObject(const nlohmann::json& json, std::string_view field, const std::string& source) {
  const nlohmann::json* found = detail::FindField(json, field, source);
  if (found == nullptr) ThrowFieldError(source, field, "missing");
  if (!found->is_object()) ThrowFieldError(source, field, "expected an object");
  return *found;
}

}  // namespace

// Finds the first key later than the time and eases between it and the key before. With keys [0,
// 0], [1.5, -14] and [3, 0], time 0.75 lies halfway through the first step, so a linear curve
// gives -7. The early return guarantees a previous key, and because the next key is strictly later
// than the time, the division below never has a zero divisor, even with equal key times.
float AnimationCurve::Evaluate(double time) const {
  if (time <= keys.front().first) return keys.front().second;
  const auto next = std::ranges::upper_bound(keys, time, {}, &std::pair<double, float>::first);
  if (next == keys.end()) return keys.back().second;
  const auto& [fromTime, from] = *(next - 1);
  const auto& [toTime, to] = *next;
  // An ease such as OutBack goes past 1 on its way, so the value may briefly overshoot the next
  // key.
  const double t = ApplyEase(ease, (time - fromTime) / (toTime - fromTime));
  return static_cast<float>(from + (to - from) * t);
}

void SkeletonAnimationData::Apply(double time, SkeletonPose& pose) const {
  if (x) pose.x = x->Evaluate(time);
  if (y) pose.y = y->Evaluate(time);
  if (scale) pose.scale = scale->Evaluate(time);
  if (alpha) pose.alpha = alpha->Evaluate(time);
  if (rotation) pose.rotation = rotation->Evaluate(time);
}

// The map's transparent comparison allows a lookup by string_view without building a string. The
// pointer leads into the map and is valid only while that entry exists.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  const auto found = animations.find(name);
  return found == animations.end() ? nullptr : &found->second;
}

const Sprite* SkeletonData::FindSkin(std::string_view name) const {
  const auto found = skins.find(name);
  return found == skins.end() ? nullptr : &found->second;
}

// The order of reading matters: the skins come before the default skin and the animations before
// the starting one, because each name is checked against what has already been read.
SkeletonData ReadSkeletonData(const nlohmann::json& json, std::string_view sourceName) {
  const std::string source(sourceName);
  if (!json.is_object()) throw DataError(source + ": expected a JSON object");
  SkeletonData data;
  const nlohmann::json& skins = RequireObject(json, "skins", source);
  for (const auto& [name, path] : skins.items()) {
    if (!path.is_string()) ThrowFieldError(source + ": skins", name, "expected string");
    data.skins.emplace(name, Sprite{path.get<std::string>()});
  }
  data.defaultSkin = RequireField<std::string>(json, "defaultSkin", source);
  if (!data.FindSkin(data.defaultSkin)) ThrowFieldError(source, "defaultSkin", "no skin named '" + data.defaultSkin + "'");
  const nlohmann::json& animations = RequireObject(json, "animations", source);
  for (const auto& [name, animation] : animations.items()) {
    data.animations.emplace(name, ReadAnimation(animation, source + ": animations: " + name));
  }
  data.startingAnimation = OptionalField<std::string>(json, "startingAnimation", source, "");
  if (!data.startingAnimation.empty() && !data.FindAnimation(data.startingAnimation)) {
    ThrowFieldError(source, "startingAnimation", "no animation named '" + data.startingAnimation + "'");
  }
  return data;
}

SkeletonData LoadSkeletonData(const std::filesystem::path& file) {
  // The file's path becomes the source name, so errors in the content point to the file.
  return ReadSkeletonData(LoadJsonFile(file), file.string());
}

}  // namespace engine
