/*
 * Reads the wheel's settings as a tree of small functions, one for each kind of JSON object, each
 * taking a SettingsObject and returning a filled struct. A function checks its own fields right
 * after reading them and reports a bad one through Fail with the field's name, so later steps can
 * rely on earlier ones. Rules that span several entries, such as the sum of the chances or an icon
 * for each milestone, are checked once the lists they need are complete.
 */
#include "game/wheel/RouletteSettingsReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/data/Format.h"
#include "game/core/SettingsObject.h"

namespace {

constexpr int kWholeChance = 100;  // the cells' chances are percentages of every draw

// A whole number of degrees 0..359 that no other cell has; `angles` maps each angle read so far
// to its cell.
float ReadDegrees(const SettingsObject& from, std::map<int, int>& angles, int cell) {
  // Read as a double so that 22.5 keeps its fraction and is refused by the floor comparison. NaN
  // fails that comparison too, and infinity fails the upper bound.
  const double degrees = from.Get<double>("degrees");
  if (degrees != std::floor(degrees) || degrees < 0 || degrees > 359) {
    from.Fail("degrees", "expected a whole number 0..359, got " + engine::Format("{0}", degrees));
  }
  // try_emplace leaves an existing entry untouched, so on a duplicate `other` still holds the
  // earlier cell: if datas[0] and datas[3] both say 45, the error on datas[3] names datas[0].
  const auto [other, added] = angles.try_emplace(static_cast<int>(degrees), cell);
  if (!added) from.Fail("degrees", std::to_string(other->first) + " is also the angle of datas[" +
                                       std::to_string(other->second) + "]");
  return static_cast<float>(degrees);
}

RouletteRateSettings ReadRateSettings(const SettingsObject& from) {
  std::map<int, int> angles;
  // Counts the entries as they are read, so that a duplicate angle can be reported by the index of
  // the cell that took it first.
  int cell = 0;
  RouletteRateSettings settings{.datas = from.GetArray("datas", [&](const SettingsObject& entry) {
    RouletteRateData data{
        .rewardType = entry.Get<RouletteRewardType>("rewardType"),
        .degrees = ReadDegrees(entry, angles, cell++),
        .spawnRate = entry.Get<int>("spawnRate"),
        .reward = entry.Get<int>("reward"),
    };
    // Checked for each cell because the sum alone would not notice: 120 and -20 also add up to
    // 100.
    if (data.spawnRate < 0 || data.spawnRate > kWholeChance) {
      entry.Fail("spawnRate", "expected a chance in percent 0..100, got " + std::to_string(data.spawnRate));
    }
    return data;
  })};
  int total = 0;
  for (const RouletteRateData& data : settings.datas) total += data.spawnRate;
  // The match must be exact: three cells of 33 give 99 and are refused. An empty list gives 0, so
  // it fails here without a check of its own.
  if (total != kWholeChance) {
    from.Fail("datas", "the cells' spawnRate add up to " + std::to_string(total) + ", not 100");
  }
  return settings;
}

RouletteRewardData ReadMilestone(const SettingsObject& from) {
  RouletteRewardData data{
      .maxValue = from.Get<int>("maxValue"),
      .rewardType = from.Get<ResourceType>("rewardType"),
      .rewardCount = from.Get<int>("rewardCount"),
  };
  if (data.maxValue < 1) from.Fail("maxValue", "expected at least 1 event point, got " + std::to_string(data.maxValue));
  if (data.rewardType != ResourceType::Money && data.rewardType != ResourceType::Energy &&
      data.rewardType != ResourceType::Crystals) {
    from.Fail("rewardType",
              "a milestone pays Money, Energy or Crystals, not " + std::string(ToString(data.rewardType)));
  }
  return data;
}

RouletteRewardSettings ReadRewardSettings(const SettingsObject& from) {
  RouletteRewardSettings settings{.datas = from.GetArray("datas", ReadMilestone)};
  if (settings.datas.empty()) from.Fail("datas", "no milestones: the event bar needs at least one");
  return settings;
}

EventRewardData ReadEventRewardData(const SettingsObject& from) {
  return {.rewardType = from.Get<ResourceType>("rewardType"), .sprite = from.Get<engine::Sprite>("sprite")};
}

float ReadPeriod(const SettingsObject& from) {
  const float seconds = from.Get<float>("updateEventTime");
  // NaN is not above 0, so the negated comparison catches it, where `seconds <= 0` would let it
  // through. Infinity is above 0 and is left to isfinite.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    from.Fail("updateEventTime", "expected a period above 0 seconds, got " + engine::Format("{0}", seconds));
  }
  return seconds;
}

// The event bar shows the icon of the milestone it fills.
void RequireMilestoneIcons(const SettingsObject& from, const RouletteSettings& settings) {
  const auto& milestones = settings.rouletteRewardSettings.datas;
  for (std::size_t i = 0; i < milestones.size(); ++i) {
    const ResourceType type = milestones[i].rewardType;
    const auto isItsIcon = [type](const EventRewardData& icon) { return icon.rewardType == type; };
    // Only the milestones' types need an icon. Extra icons are accepted, and of two for the same
    // type either one satisfies the check.
    if (std::ranges::none_of(settings.eventRewardsDatas, isItsIcon)) {
      from.Fail("eventRewardsDatas", "no icon for " + std::string(ToString(type)) + ", which milestone datas[" +
                                         std::to_string(i) + "] pays");
    }
  }
}

RouletteSettings ReadRouletteSettings(const SettingsObject& from) {
  RouletteSettings settings{
      .rewardEventValue = from.Get<int>("rewardEventValue"),
      .updateEventTime = ReadPeriod(from),
      .rouletteRateSettings = from.GetObject("rouletteRateSettings", ReadRateSettings),
      .rouletteRewardSettings = from.GetObject("rouletteRewardSettings", ReadRewardSettings),
      .eventRewardsDatas = from.GetArray("eventRewardsDatas", ReadEventRewardData),
      .jackpotWinSprite = from.Get<engine::Sprite>("jackpotWinSprite"),
  };
  // Runs last because it compares two lists that are read separately, the milestones and the
  // icons.
  RequireMilestoneIcons(from, settings);
  return settings;
}

}  // namespace

RouletteSettings RouletteSettingsReader::Read(const std::filesystem::path& file) {
  return ReadSettingsFile(file, ReadRouletteSettings);
}
