/*
 * Turns character JSON files into checked NpcSettings records. ReadNpcSettings builds one record
 * from small readers, with ReadEach and ReadGroup walking the nested arrays and objects, and then
 * cross-checks the finished record. ReadCharacters runs it over a folder in sorted order and adds
 * the checks across characters, for which one id set and one SharedKeys live through the whole
 * loop. A source string is handed down and grows at each nesting level, so an error tells where in
 * the data it arose. The first error leaves by exception, so no partial list is returned.
 */
#include "game/characters/NpcSettingsReader.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"
#include "engine/data/DataError.h"
#include "game/core/SettingsObject.h"

namespace {

// The object or array under `field` of an authored object, for records that nest other records.
const nlohmann::json& Member(const nlohmann::json& parent, std::string_view field, const std::string& source,
                             bool isArray) {
  if (!parent.is_object()) throw engine::DataError(source + ": expected a JSON object");
  const SettingsObject object(parent, source);
  const auto found = parent.find(field);
  // The end iterator must not be dereferenced by the type test below, so a missing field has to
  // stop here.
  if (found == parent.end()) object.Fail(field, "missing");
  if (isArray ? !found->is_array() : !found->is_object()) {
    object.Fail(field, isArray ? "expected array" : "expected object");
  }
  // A reference into parent, not a copy: it is valid only as long as the caller's document.
  // Getting here relies on Fail not returning in either test above.
  return *found;
}

// Builds the place name used in errors: source "a.json", field "content" and index 2 give "a.json:
// content[2]". The index counts from 0.
std::string Element(const std::string& source, std::string_view field, std::size_t index) {
  return source + ": " + std::string(field) + "[" + std::to_string(index) + "]";
}

// Each element of the array under `field`, read by read(json, source) with "source: field[i]".
template <class ReadItem>
auto ReadEach(const nlohmann::json& parent, std::string_view field, const std::string& source, ReadItem read) {
  const nlohmann::json& array = Member(parent, field, source, true);
  // The item type is whatever read returns, so the same template serves clothes, content, animated
  // content and upgrades.
  std::vector<std::invoke_result_t<ReadItem, const nlohmann::json&, const std::string&>> items;
  items.reserve(array.size());
  // The order of the array is kept, and it carries meaning: cloth 0 is the default outfit and
  // content is in unlock order. An empty array gives an empty vector; a caller that needs an entry
  // checks for it itself.
  for (std::size_t i = 0; i < array.size(); ++i) items.push_back(read(array[i], Element(source, field, i)));
  return items;
}

// The object is checked first so that a non-object element names itself rather than crashing.
SettingsObject ObjectAt(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw engine::DataError(source + ": expected a JSON object");
  return SettingsObject(json, source);
}

// For text that cannot be blank, such as keys of the save and file names. Fields read with plain
// Get, such as skinName, may still be empty at this point.
std::string NonEmpty(const SettingsObject& from, std::string_view field) {
  std::string text = from.Get<std::string>(field);
  if (text.empty()) from.Fail(field, "must not be empty");
  return text;
}

// A price is taken off the wallet: a negative one would pay the player.
int Price(const SettingsObject& from) {
  const int price = from.Get<int>("price");
  // Zero passes, so an item can be free; -1 is refused.
  if (price < 0) from.Fail("price", "must not be negative");
  return price;
}

RewardGalleryContentData ReadReward(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from = ObjectAt(json, source);
  return {.count = from.Get<int>("count"), .type = from.Get<ResourceType>("type")};
}

// The initialisers run in the order written, so with several broken fields the topmost one here is
// reported. The nested reward gets its own source, for example "a.json: content[0]: reward".
NpcContent ReadNpcContent(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from = ObjectAt(json, source);
  return {
      .id = NonEmpty(from, "id"),
      .preview = from.Get<engine::Sprite>("preview"),
      .content = from.Get<engine::Sprite>("content"),
      .Type = from.Get<ContentType>("Type"),
      .cost = from.Get<int>("cost"),
      .costType = from.Get<ResourceType>("costType"),
      .reward = ReadReward(Member(json, "reward", source, false), source + ": reward"),
  };
}

// Pictures and the files beside the characters are named by their paths under the content folder
// (the one holding Characters/).
std::filesystem::path ContentFolder(const std::filesystem::path& characterFile) {
  // Two steps up: "content/Characters/a.json" gives "content/Characters", then "content".
  return characterFile.parent_path().parent_path();
}

// A video's loop is its own file; a broken one names the loop's file after the character's field.
AnimatedNpcContent ReadAnimatedNpcContent(const nlohmann::json& json, const std::string& source,
                                          const std::filesystem::path& contentFolder) {
  const SettingsObject from = ObjectAt(json, source);
  // An empty id is not refused here. CheckAnimatedContent catches it later, because it must equal
  // one of the content ids and those are never empty.
  AnimatedNpcContent item{.id = from.Get<std::string>("id")};
  const std::string loopFile = NonEmpty(from, "animation");
  try {
    item.animation = engine::LoadSkeletonData(contentFolder / loopFile);
  } catch (const engine::DataError& error) {
    // The loader's error knows only the loop file. Passing its text through Fail puts the
    // character file and the field in front of it.
    from.Fail("animation", error.what());
  }
  // The figure plays its starting animation looped from the start: that is the video's loop.
  if (item.animation.startingAnimation.empty()) {
    from.Fail("animation", "'" + loopFile + "' has no startingAnimation");
  }
  item.content = *item.animation.FindSkin(item.animation.defaultSkin);
  return item;
}

// Checks the cloth by itself. Whether skinName exists can be told only with the skeleton at hand,
// so that waits for CheckClothSkins.
ClothItem ReadClothItem(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from = ObjectAt(json, source);
  ClothItem cloth;
  cloth.id = NonEmpty(from, "id");
  cloth.icon = from.Get<engine::Sprite>("icon");
  cloth.price = Price(from);
  cloth.resourceType = from.Get<ResourceType>("resourceType");
  cloth.skinName = from.Get<std::string>("skinName");
  cloth.captionKey = from.Get<std::string>("captionKey");
  return cloth;
}

// Fills the part that all upgrade items share. It writes into an item made by the caller, so a
// FlatUpgradeItem can be passed as its UpgradeItem base and get its own fields afterwards.
void ReadUpgradeItem(const SettingsObject& from, UpgradeItem& item) {
  item.caption = NonEmpty(from, "caption");
  item.icon = from.Get<engine::Sprite>("icon");
  item.price = Price(from);
}

UpgradeItem ReadPlainUpgradeItem(const nlohmann::json& json, const std::string& source) {
  UpgradeItem item;
  ReadUpgradeItem(ObjectAt(json, source), item);
  return item;
}

FlatUpgradeItem ReadFlatUpgradeItem(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from = ObjectAt(json, source);
  FlatUpgradeItem item;
  ReadUpgradeItem(from, item);
  item.background = from.Get<engine::Sprite>("background");
  return item;
}

// Group must have id, icon and upgrades, and read must return exactly the element type of its
// upgrades vector: ReadFlatUpgradeItem for FlatUpgrade, ReadPlainUpgradeItem for the other two.
template <class Group, class ReadItem>
Group ReadGroup(const nlohmann::json& character, std::string_view field, const std::string& source, ReadItem read) {
  const nlohmann::json& json = Member(character, field, source, false);
  const std::string groupSource = source + ": " + std::string(field);
  const SettingsObject from(json, groupSource);
  Group group;
  group.id = NonEmpty(from, "id");
  group.icon = from.Get<engine::Sprite>("icon");
  // The group's own source is passed on, so a bad item reads like "a.json: FlatUpgrades:
  // upgrades[1]".
  group.upgrades = ReadEach(json, "upgrades", groupSource, read);
  return group;
}

// Every animated item must animate one of the character's own content items.
void CheckAnimatedContent(const NpcSettings& character, const std::string& source) {
  for (std::size_t i = 0; i < character.animatedContent.size(); ++i) {
    const std::string& id = character.animatedContent[i].id;
    // Compares by the id member of each content item. Several animated items may match the same
    // content item; only a missing match fails.
    if (std::ranges::find(character.content, id, &NpcContent::id) == character.content.end()) {
      throw engine::DataError(Element(source, "animatedContent", i) + ": field 'id': '" + id +
                              "' is none of the character's content ids");
    }
  }
}

// The figure's own file; a broken one names it after the character's field.
engine::SkeletonData ReadSkeleton(const SettingsObject& from, const std::filesystem::path& file) {
  const std::string skeletonFile = NonEmpty(from, "skeleton");
  try {
    return engine::LoadSkeletonData(ContentFolder(file) / skeletonFile);
  } catch (const engine::DataError& error) {
    // ReadSkeleton has no return after this call, so it too depends on Fail always throwing.
    from.Fail("skeleton", error.what());
  }
}

// The room's figure wears a cloth by switching to the skin of the cloth's skinName.
void CheckClothSkins(const NpcSettings& character, const std::string& source) {
  for (std::size_t i = 0; i < character.clothes.size(); ++i) {
    const std::string& skin = character.clothes[i].skinName;
    // FindSkin gives a null result for an unknown name. Stopping here keeps a cloth without a skin
    // from being found out only when it is put on.
    if (!character.skeleton.FindSkin(skin)) {
      throw engine::DataError(Element(source, "clothes", i) + ": field 'skinName': '" + skin +
                              "' is none of the skeleton's skins");
    }
  }
}

// Each upgrade purchase unlocks the next content item, so there must be one for every upgrade.
void CheckContentCoversUpgrades(const NpcSettings& character, const std::string& source) {
  // Counts over all three groups: 3 beauty, 4 flat and 5 education items need at least 12 content
  // items. With 11 the message says "11 items for 12 upgrade items"; spare content is allowed.
  std::size_t upgrades = 0;
  for (const IUpgradeGroup* group : character.Upgrades()) upgrades += group->Upgrades().size();
  if (character.content.size() < upgrades) {
    throw engine::DataError(source + ": field 'content': " + std::to_string(character.content.size()) +
                            " items for " + std::to_string(upgrades) + " upgrade items");
  }
}

// Content ids, cloth ids, upgrade captions and group ids all key one status map in the save.
class SharedKeys {
 public:
  void Add(const std::string& key, const std::string& where) {
    // emplace leaves an existing entry alone, so on a clash found->second still holds the first
    // place that used the key and the message can name both places.
    const auto [found, added] = _owners.emplace(key, where);
    if (!added) throw engine::DataError(where + ": '" + key + "' is already used by " + found->second);
  }

  // Adds every shared key of one character. Called on the same object for each character in turn,
  // it also finds clashes between characters: two of them cannot both have a cloth with the same
  // id. The character's own id is not added here; ReadCharacters keeps those in a separate set.
  void AddCharacter(const NpcSettings& character, const std::string& source) {
    for (std::size_t i = 0; i < character.content.size(); ++i) {
      Add(character.content[i].id, Element(source, "content", i) + ": field 'id'");
    }
    for (std::size_t i = 0; i < character.clothes.size(); ++i) {
      Add(character.clothes[i].id, Element(source, "clothes", i) + ": field 'id'");
    }
    AddGroup(character.BeautyUpgrades, "BeautyUpgrades", source);
    AddGroup(character.FlatUpgrades, "FlatUpgrades", source);
    AddGroup(character.EducationUpgrades, "EducationUpgrades", source);
  }

 private:
  void AddGroup(const IUpgradeGroup& group, std::string_view field, const std::string& source) {
    const std::string groupSource = source + ": " + std::string(field);
    Add(group.Id(), groupSource + ": field 'id'");
    const auto items = group.Upgrades();
    for (std::size_t i = 0; i < items.size(); ++i) {
      Add(items[i].get().caption, Element(groupSource, "upgrades", i) + ": field 'caption'");
    }
  }

  // Holds copies of the strings, so the entries stay valid after the record they came from is
  // moved away.
  std::map<std::string, std::string> _owners;  // key -> where it was first used
};

}  // namespace

NpcSettings NpcSettingsReader::ReadNpcSettings(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const std::string source = file.string();
  const SettingsObject from = ObjectAt(json, source);
  // The fields are read in declaration order, skeleton last. All of them must be in place before
  // the checks below, which compare one part of the record with another.
  NpcSettings character{
      .id = NonEmpty(from, "id"),
      .iconCharacter = from.Get<engine::Sprite>("iconCharacter"),
      .clothes = ReadEach(json, "clothes", source, ReadClothItem),
      .content = ReadEach(json, "content", source, ReadNpcContent),
      .animatedContent = ReadEach(json, "animatedContent", source,
                                  [&](const nlohmann::json& item, const std::string& itemSource) {
                                    return ReadAnimatedNpcContent(item, itemSource, ContentFolder(file));
                                  }),
      .EducationUpgrades = ReadGroup<EducationUpgrade>(json, "EducationUpgrades", source, ReadPlainUpgradeItem),
      .FlatUpgrades = ReadGroup<FlatUpgrade>(json, "FlatUpgrades", source, ReadFlatUpgradeItem),
      .BeautyUpgrades = ReadGroup<BeautyUpgrade>(json, "BeautyUpgrades", source, ReadPlainUpgradeItem),
      .skeleton = ReadSkeleton(from, file),
  };
  // The first cloth is the outfit worn from the first start.
  if (character.clothes.empty()) from.Fail("clothes", "needs at least the default outfit");
  // These three look only inside this one record. Clashes with other characters cannot be seen
  // from here.
  CheckAnimatedContent(character, source);
  CheckContentCoversUpgrades(character, source);
  CheckClothSkins(character, source);
  return character;
}

std::vector<NpcSettings> NpcSettingsReader::ReadCharacters(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // Compared exactly, so a file ending in ".JSON" is passed over. The iterator does not go
      // into subfolders.
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting makes the character order the same on each
  // run. Paths compare as text, so "10.json" comes before "2.json".
  std::ranges::sort(files);
  std::vector<NpcSettings> characters;
  characters.reserve(files.size());
  std::set<std::string> characterIds;
  SharedKeys sharedKeys;
  for (const auto& file : files) {
    NpcSettings character = ReadNpcSettings(file);
    const std::string source = file.string();
    // The character id keys every per-character save entry.
    if (!characterIds.insert(character.id).second) {
      throw engine::DataError(source + ": field 'id': another character already has the id '" + character.id + "'");
    }
    // Must come before the move below, which empties the record's strings and lists.
    sharedKeys.AddCharacter(character, source);
    characters.push_back(std::move(character));
  }
  return characters;
}
