/*
 * Builds character records for tests in two ways. The free functions fill in-memory structs whose
 * ids, icon paths and caption keys derive from a single name, so a test states only what it cares
 * about. The authored JSON texts are put on disk by CharacterFiles, whose constructor first lays
 * down the skeletons and the loop they refer to. Read then takes the Characters folder through the
 * game's own reader.
 */
#include "tests/game/support/CharacterRecords.h"

#include <fstream>
#include <utility>

#include "game/characters/NpcSettingsReader.h"

namespace fs = std::filesystem;

// The group ids are derived from the character's id, so "Anna" gives "Anna_Beauty", "Anna_Flat"
// and "Anna_Education". The rest keeps the struct's defaults until the test fills it in.
NpcSettings Character(const std::string& id) {
  NpcSettings character{.id = id};
  character.BeautyUpgrades.id = id + "_Beauty";
  character.FlatUpgrades.id = id + "_Flat";
  character.EducationUpgrades.id = id + "_Education";
  return character;
}

ClothItem Cloth(const std::string& id, const std::string& skinName) {
  ClothItem cloth;
  cloth.id = id;
  // An empty skin name means "use the default", so a cloth without any skin cannot be made here:
  // "Anna_cloth_0" alone gives "Anna_cloth_0_skin".
  cloth.skinName = skinName.empty() ? id + "_skin" : skinName;
  return cloth;
}

ClothItem Cloth(const std::string& id, int price, ResourceType resourceType) {
  // The one-argument call picks the overload above with its default skin, which keeps the "_skin"
  // rule in one place.
  ClothItem cloth = Cloth(id);
  cloth.icon = {"Art/" + id + ".svg"};
  cloth.price = price;
  cloth.resourceType = resourceType;
  cloth.captionKey = "Wardrobe." + id;
  return cloth;
}

NpcContent Content(const std::string& id, int cost, ResourceType costType, ContentType type) {
  // Designated initialisers must follow the order in which NpcContent declares its fields, so
  // reordering that struct breaks this return.
  return {.id = id,
          .preview = {"Art/" + id + "_preview.svg"},
          .content = {"Art/" + id + ".svg"},
          .Type = type,
          .cost = cost,
          .costType = costType,
          .reward = {}};
}

AnimatedNpcContent Moving(const std::string& id) { return {.id = id, .content = {"Art/" + id + "_moving.svg"}}; }

UpgradeItem Gift(const std::string& caption, int price) {
  UpgradeItem item;
  item.caption = caption;
  item.icon = {"Art/" + caption + ".svg"};
  item.price = price;
  return item;
}

FlatUpgradeItem Room(const std::string& caption, int price, const std::string& background) {
  FlatUpgradeItem item;
  // Gift returns only the base type, so its result is assigned to the base part of the item.
  // Caption, icon and price follow Gift's rules, and the background is set separately.
  static_cast<UpgradeItem&>(item) = Gift(caption, price);
  item.background = {background};
  return item;
}

// The skin names "casual" and "evening" match skins in the skeleton that CharacterFiles writes,
// and "Anna_2" appears in both content and animatedContent to tie the video to its loop. Change
// such names in both places.
const char* const kAnnaFile = R"({
  "id": "Anna",
  "iconCharacter": "Art/Anna/Icon.svg",
  "skeleton": "Art/Anna/Skeleton.json",
  "clothes": [
    {"id": "Anna_cloth_0", "icon": "Art/Anna/C0.svg", "price": 0, "resourceType": "Money", "skinName": "casual",
     "captionKey": "Wardrobe.Anna_cloth_0"},
    {"id": "Anna_cloth_1", "icon": "Art/Anna/C1.svg", "price": 40, "resourceType": "Crystals", "skinName": "evening",
     "captionKey": "Wardrobe.Anna_cloth_1"}
  ],
  "content": [
    {"id": "Anna_1", "preview": "Art/A1p.svg", "content": "Art/A1.svg", "Type": "Photo", "cost": 0,
     "costType": "Crystals", "reward": {"count": 10, "type": "Money"}},
    {"id": "Anna_2", "preview": "Art/A2p.svg", "content": "Art/A2.svg", "Type": "Video", "cost": 5,
     "costType": "Money", "reward": {"count": 0, "type": "Default"}},
    {"id": "Anna_3", "preview": "Art/A3p.svg", "content": "Art/A3.svg", "Type": "Photo", "cost": 5,
     "costType": "Crystals", "reward": {"count": 0, "type": "Default"}},
    {"id": "Anna_4", "preview": "Art/A4p.svg", "content": "Art/A4.svg", "Type": "Photo", "cost": 5,
     "costType": "Crystals", "reward": {"count": 0, "type": "Default"}}
  ],
  "animatedContent": [{"id": "Anna_2", "animation": "Art/Anna/Loop.json"}],
  "BeautyUpgrades": {"id": "Anna_Beauty", "icon": "Art/Beauty.svg",
                     "upgrades": [{"caption": "Upgrades.Anna.Flowers", "icon": "Art/Flowers.svg", "price": 100}]},
  "FlatUpgrades": {"id": "Anna_Flat", "icon": "Art/Flat.svg", "upgrades": [
    {"caption": "Upgrades.Anna.Sofa", "icon": "Art/Sofa.svg", "price": 250, "background": "Art/Anna/Room1.svg"},
    {"caption": "Upgrades.Anna.Lamp", "icon": "Art/Lamp.svg", "price": 300, "background": "Art/Anna/Room2.svg"}]},
  "EducationUpgrades": {"id": "Anna_Education", "icon": "Art/Education.svg",
                        "upgrades": [{"caption": "Upgrades.Anna.Book", "icon": "Art/Book.svg", "price": 0}]}
})";

// The sparse counterpart of Anna: no animated content and empty Flat and Education groups, so
// tests also meet empty lists.
const char* const kBellaFile = R"({
  "id": "Bella", "iconCharacter": "Art/Bella/Icon.svg",
  "skeleton": "Art/Bella/Skeleton.json",
  "clothes": [{"id": "Bella_cloth_0", "icon": "Art/Bella/C0.svg", "price": 0, "resourceType": "Money",
               "skinName": "casual", "captionKey": "Wardrobe.Bella_cloth_0"}],
  "content": [{"id": "Bella_1", "preview": "Art/B1p.svg", "content": "Art/B1.svg", "Type": "Photo", "cost": 0,
               "costType": "Crystals", "reward": {"count": 0, "type": "Default"}}],
  "animatedContent": [],
  "BeautyUpgrades": {"id": "Bella_Beauty", "icon": "Art/Beauty.svg",
                     "upgrades": [{"caption": "Upgrades.Bella.Ring", "icon": "Art/Ring.svg", "price": 10}]},
  "FlatUpgrades": {"id": "Bella_Flat", "icon": "Art/Flat.svg", "upgrades": []},
  "EducationUpgrades": {"id": "Bella_Education", "icon": "Art/Education.svg", "upgrades": []}
})";

namespace {

// Makes the parent folders first, because an ofstream does not create them. The stream is a
// temporary, so the file is closed by the end of the statement and can be read at once; an
// existing file is replaced.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

CharacterFiles::CharacterFiles(fs::path root) : _root(std::move(root)) {
  // Made here so that Read has a folder to look in even before the first Write.
  fs::create_directories(_root / "Characters");
  WriteFile(_root / "Art/Anna/Skeleton.json", R"({"defaultSkin": "casual", "startingAnimation": "idle",
    "skins": {"casual": "Art/Anna/Casual.svg", "evening": "Art/Anna/Evening.svg"},
    "animations": {"idle": {"duration": 2, "loop": true, "y": {"keys": [[0, 0], [1, -6], [2, 0]]}}}})");
  WriteFile(_root / "Art/Anna/Loop.json", R"({"defaultSkin": "still", "startingAnimation": "zoom",
    "skins": {"still": "Art/Anna/V2.svg"},
    "animations": {"zoom": {"duration": 4, "loop": true, "scale": {"keys": [[0, 1], [2, 1.05], [4, 1]]}}}})");
  // Bella's skeleton names no starting animation and has an empty animation list, unlike Anna's.
  WriteFile(_root / "Art/Bella/Skeleton.json",
            R"({"defaultSkin": "casual", "skins": {"casual": "Art/Bella/Casual.svg"}, "animations": {}})");
}

void CharacterFiles::Write(const std::string& name, const std::string& text) const { WriteFile(File(name), text); }

std::vector<NpcSettings> CharacterFiles::Read() const {
  return NpcSettingsReader::ReadCharacters(_root / "Characters");
}
