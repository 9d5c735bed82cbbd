/*
 * Loads the pictures and skeletons of the wheel's prize presentation and rejects a file that lacks
 * something it needs. Read builds both picture lists through ReadPictures and both skeletons
 * through ReadSkeleton. The required animations and skins come from WheelResourceAnimator's own
 * constants and maps, so the check follows the animator when those change. A missing entry is thus
 * reported at load under its field, instead of turning up later as an empty sprite.
 */
#include "game/wheel/AnimationSettingsReader.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SettingsObject.h"
#include "game/wheel/WheelResourceAnimator.h"

namespace {

// The types each picture list must cover. A newly presented type has to be added here, or its
// missing picture goes unnoticed at load.
constexpr ResourceType kPresentedTypes[] = {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy,
                                            ResourceType::EventValue, ResourceType::Jackpot};

RouletteAnimationData ReadAnimationData(const SettingsObject& from) {
  RouletteAnimationData data{.resourceType = from.Get<ResourceType>("resourceType"),
                             .sprite = from.Get<engine::Sprite>("sprite")};
  if (data.sprite.IsEmpty()) from.Fail("sprite", "must name a picture");
  return data;
}

// One entry for each presented type: a second one would never be shown.
std::vector<RouletteAnimationData> ReadPictures(const SettingsObject& from, std::string_view field) {
  std::vector<RouletteAnimationData> datas = from.GetArray(field, ReadAnimationData);
  for (std::size_t i = 0; i < datas.size(); ++i) {
    // Counts only the entries before this one, so the error points at the repeat: Money, Energy,
    // Money fails at index 2.
    if (std::ranges::count(datas.begin(), datas.begin() + static_cast<std::ptrdiff_t>(i), datas[i].resourceType,
                           &RouletteAnimationData::resourceType) > 0) {
      from.Fail(std::string(field) + "[" + std::to_string(i) + "]",
                "a second entry for " + std::string(ToString(datas[i].resourceType)));
    }
  }
  // Only absence is an error here; an entry for a type outside kPresentedTypes is let through.
  for (const ResourceType type : kPresentedTypes) {
    if (std::ranges::find(datas, type, &RouletteAnimationData::resourceType) == datas.end()) {
      from.Fail(field, "no entry for " + std::string(ToString(type)));
    }
  }
  return datas;
}

engine::SkeletonData ReadSkeleton(const SettingsObject& from, std::string_view field,
                                  std::initializer_list<std::string_view> animations,
                                  const std::vector<std::string>& skins) {
  const engine::SkeletonData skeleton = engine::ReadSkeletonData(from.Get<nlohmann::json>(field), from.Source() + ": " + std::string(field));
  for (const std::string_view animation : animations) {
    if (!skeleton.FindAnimation(animation)) from.Fail(field, "no animation named '" + std::string(animation) + "'");
  }
  for (const std::string& skin : skins) {
    if (!skeleton.FindSkin(skin)) from.Fail(field, "no skin named '" + skin + "'");
  }
  return skeleton;
}

// Every skin the animator's maps name.
std::vector<std::string> PrizeSkins() {
  // A skin named by more than one prize is listed again and simply looked up again.
  std::vector<std::string> skins;
  for (const auto& [type, skin] : WheelResourceAnimator::ResourceSkins) skins.push_back(skin);
  for (const auto& [type, skin] : WheelResourceAnimator::ActionSkins) skins.push_back(skin);
  return skins;
}

}  // namespace

// The money skeleton is checked for animations alone, hence its empty skin list; the resources
// skeleton also needs a skin for each mapped prize.
AnimationSettings AnimationSettingsReader::Read(const std::filesystem::path& file) {
  return ReadSettingsFile(file, [](const SettingsObject& from) {
    return AnimationSettings{
        .fXAnimationDatas = ReadPictures(from, "fXAnimationDatas"),
        .raysAnimationData = ReadPictures(from, "raysAnimationData"),
        .moneySkeleton = ReadSkeleton(from, "moneySkeleton",
                                      {WheelResourceAnimator::WinAnimation, WheelResourceAnimator::JackpotAnimation}, {}),
        .resourcesSkeleton = ReadSkeleton(
            from, "resourcesSkeleton",
            {WheelResourceAnimator::StartAnimation, WheelResourceAnimator::CollectAnimation}, PrizeSkins()),
    };
  });
}
