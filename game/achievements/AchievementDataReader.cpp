/*
 * Turns a folder of JSON files into the achievement settings, working through one sorted list of
 * paths. The "kind" of each file picks a function from a table; that function makes the concrete
 * record and fills the fields only its kind has, and ReadRecord then fills the shared ones through
 * the base type. The cast serves for checking ids and is not stored in the records. Failed checks
 * go through SettingsObject::Fail, and the code after such a call relies on it not returning. The
 * first error ends the whole read.
 */
#include "game/achievements/AchievementDataReader.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/data/DataError.h"
#include "game/core/SettingsObject.h"

namespace {

namespace fs = std::filesystem;

// For fields where an empty text is as useless as a missing one: the ids and the caption and
// description keys.
std::string NonEmpty(const SettingsObject& from, std::string_view field) {
  std::string text = from.Get<std::string>(field);
  if (text.empty()) from.Fail(field, "must not be empty");
  return text;
}

// A reward is added to the wallet: a negative one would take from it.
AchievementRewardData ReadReward(const SettingsObject& from) {
  AchievementRewardData reward{.rewardCount = from.Get<int>("rewardCount"),
                               .rewardType = from.Get<ResourceType>("rewardType")};
  // Zero passes; only amounts below it are refused.
  if (reward.rewardCount < 0) from.Fail("rewardCount", "must not be negative");
  return reward;
}

// A level of no points would be completed by nothing at all.
AchievementLevel ReadLevel(const SettingsObject& from) {
  // ReadReward runs on each element of the array. An empty "rewards" is accepted here, so a level
  // may give nothing.
  AchievementLevel level{.pointsCount = from.Get<int>("pointsCount"), .rewards = from.GetArray("rewards", ReadReward)};
  if (level.pointsCount < 1) from.Fail("pointsCount", "must be at least 1");
  return level;
}

// Finds a character by its exact id. The reference points into `cast`, so it holds only while that
// map entry does. If Fail returned, the last line would dereference end().
const CharacterUpgradeGroups& Character(const SettingsObject& from, const CastUpgradeGroups& cast,
                                        const std::string& characterId) {
  const auto found = cast.find(characterId);
  if (found == cast.end()) from.Fail("characterId", "no character has the id '" + characterId + "'");
  return found->second;
}

// Takes the cast without using it, so that every kind's reader has the one signature the table in
// Kinds() stores.
std::unique_ptr<AchievementData> ReadResourcesEarned(const SettingsObject& from, const CastUpgradeGroups&) {
  auto record = std::make_unique<ResourcesEarnedAchievementData>();
  record->resourceType = from.Get<ResourceType>("resourceType");
  return record;
}

std::unique_ptr<AchievementData> ReadResourcesWaste(const SettingsObject& from, const CastUpgradeGroups&) {
  auto record = std::make_unique<ResourcesWasteAchievementData>();
  record->resourceType = from.Get<ResourceType>("resourceType");
  return record;
}

std::unique_ptr<AchievementData> ReadUpgradeMade(const SettingsObject& from, const CastUpgradeGroups& cast) {
  auto record = std::make_unique<UpgradeMadeAchievementData>();
  record->characterId = NonEmpty(from, "characterId");
  record->upgrade = NonEmpty(from, "upgrade");
  const auto& groups = Character(from, cast, record->characterId).upgradeGroups;
  // This comparison is exact, although counting later ignores letter case: with a group "hair" in
  // the cast, a record that says "Hair" is refused here and never gets that far.
  if (std::ranges::find(groups, record->upgrade) == groups.end()) {
    from.Fail("upgrade", "'" + record->upgrade + "' is neither of " + record->characterId +
                             "'s beauty and education groups");
  }
  return record;
}

std::unique_ptr<AchievementData> ReadFlatUpgradeMade(const SettingsObject& from, const CastUpgradeGroups& cast) {
  auto record = std::make_unique<FlatUpgradeMadeAchievementData>();
  record->characterId = NonEmpty(from, "characterId");
  record->upgrade = NonEmpty(from, "upgrade");
  // `upgrade` is known not to be empty by now, so a character with an empty flatGroup matches no
  // record.
  if (record->upgrade != Character(from, cast, record->characterId).flatGroup) {
    from.Fail("upgrade", "'" + record->upgrade + "' is not " + record->characterId + "'s flat group");
  }
  return record;
}

std::unique_ptr<AchievementData> ReadClothesUpgradeMade(const SettingsObject& from, const CastUpgradeGroups& cast) {
  auto record = std::make_unique<ClothesUpgradeMadeAchievementData>();
  record->characterId = NonEmpty(from, "characterId");
  // Called for its check alone: an unknown character fails here, and the groups it returns are not
  // needed.
  Character(from, cast, record->characterId);
  return record;
}

using ReadKind = std::function<std::unique_ptr<AchievementData>(const SettingsObject&, const CastUpgradeGroups&)>;

// The record kinds by the name a file gives in "kind".
const std::map<std::string, ReadKind, std::less<>>& Kinds() {
  // Built at the first call and kept, so the two calls in ReadRecord see the same map and the
  // iterator from find can be compared with end().
  static const std::map<std::string, ReadKind, std::less<>> kinds{
      {"ResourcesEarnedAchievementData", ReadResourcesEarned},
      {"ResourcesWasteAchievementData", ReadResourcesWaste},
      {"UpgradeMadeAchievementData", ReadUpgradeMade},
      {"FlatUpgradeMadeAchievementData", ReadFlatUpgradeMade},
      {"ClothesUpgradeMadeAchievementData", ReadClothesUpgradeMade},
  };
  return kinds;
}

std::unique_ptr<const AchievementData> ReadRecord(const fs::path& file, const CastUpgradeGroups& cast) {
  return ReadSettingsFile(file, [&](const SettingsObject& from) {
    const std::string kind = from.Get<std::string>("kind");
    const auto read = Kinds().find(kind);
    if (read == Kinds().end()) from.Fail("kind", "unknown kind '" + kind + "'");
    // Only the kind's reader knows the concrete type, so it makes the object. Everything set below
    // belongs to AchievementData or its base and is written the same way for all kinds.
    std::unique_ptr<AchievementData> record = read->second(from, cast);
    // The subfolder is not part of the name: "a/rich.json" and "b/rich.json" are both "rich",
    // which Read refuses.
    record->name = file.stem().string();
    record->captionKey = NonEmpty(from, "captionKey");
    record->descriptionKey = NonEmpty(from, "descriptionKey");
    record->image = from.Get<engine::Sprite>("image");
    if (record->image.IsEmpty()) from.Fail("image", "must name a picture");
    record->isInfinite = from.Get<bool>("isInfinite");
    record->isDisable = from.Get<bool>("isDisable");
    record->levels = from.GetArray("levels", ReadLevel);
    // AchievementLogic clamps a level number to the range from 0 to the last index and then
    // indexes the levels; with an empty list there would be no valid index to clamp to.
    if (record->levels.empty()) from.Fail("levels", "needs at least one level");
    // From here on the record is read-only: ownership moves into a pointer to const.
    return std::unique_ptr<const AchievementData>(std::move(record));
  });
}

// The record files by name, then by path, so two files of one name sit side by side.
std::vector<fs::path> RecordFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // Without this test a missing folder would make the iterator throw instead of giving an empty
  // list.
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // The extension must match exactly, so "rich.JSON" is passed over.
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
  }
  // Directory iteration has no set order, so sorting also makes the order of the achievements
  // repeatable. For example x/rich, a/zoo and b/rich become b/rich, x/rich, a/zoo.
  std::ranges::sort(files, [](const fs::path& a, const fs::path& b) {
    return std::pair(a.stem(), a) < std::pair(b.stem(), b);
  });
  return files;
}

}  // namespace

// Comparing each file with the one before it is enough to find a repeated name, because
// RecordFiles puts equal stems next to each other. An exception from any file leaves the caller
// with no settings at all, not with a partial list.
AchievementSettings AchievementDataReader::Read(const fs::path& folder, const CastUpgradeGroups& cast) {
  const std::vector<fs::path> files = RecordFiles(folder);
  AchievementSettings settings;
  settings.achievements.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The name is the stem of the achievement's save keys: two records of one name would count
    // into the same entries.
    if (i > 0 && files[i].stem() == files[i - 1].stem()) {
      throw engine::DataError(files[i].string() + ": the achievement name '" + files[i].stem().string() +
                              "' is already the name of " + files[i - 1].string());
    }
    settings.achievements.push_back(ReadRecord(files[i], cast));
  }
  return settings;
}
