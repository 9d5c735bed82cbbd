#pragma once
// Character records for the tests, in the two forms the game knows them.
//
// In memory, built from parts named after their ids as the shipped files name them:
//
//   NpcSettings anna = Character("Anna");                 // group ids Anna_Beauty, Anna_Flat, ...
//   anna.clothes = {Cloth("Anna_cloth_0")};                // skin "Anna_cloth_0_skin"
//   anna.content = {Content("Anna_1", 0), Content("Anna_2", 5, ResourceType::Crystals, ContentType::Video)};
//   anna.animatedContent = {Moving("Anna_2")};
//   anna.FlatUpgrades.upgrades = {Room("Flat.Sofa", 50, "Art/Room0.svg")};
//
// As authored files: kAnnaFile and kBellaFile, which CharacterFiles writes into a content folder
// with the figures and the video loop they name:
//
//   Anna: clothes Anna_cloth_0 (skin casual, free), Anna_cloth_1 (skin evening, 40 crystals)
//         content Anna_1 (photo, free, rewards 10 money), Anna_2 (video for 5 money, its loop
//         Art/Anna/Loop.json: "zoom", 4 s, still Art/Anna/V2.svg), Anna_3, Anna_4 (photos, 5 crystals)
//         Beauty Upgrades.Anna.Flowers $100; Flat Upgrades.Anna.Sofa $250 (Art/Anna/Room1.svg),
//         Upgrades.Anna.Lamp $300 (Art/Anna/Room2.svg); Education Upgrades.Anna.Book $0
//         figure Art/Anna/Skeleton.json: skins casual, evening; starts with "idle"
//   Bella: clothes Bella_cloth_0; content Bella_1 (free); Beauty Upgrades.Bella.Ring $10

#include <filesystem>
#include <string>
#include <vector>

#include "game/characters/NpcSettings.h"

NpcSettings Character(const std::string& id);
ClothItem Cloth(const std::string& id, const std::string& skinName = {});  // by default "<id>_skin"
// A cloth for sale: its icon "Art/<id>.svg", its name's key "Wardrobe.<id>", skin "<id>_skin".
ClothItem Cloth(const std::string& id, int price, ResourceType resourceType);
// Its pictures are "Art/<id>_preview.svg" and "Art/<id>.svg".
NpcContent Content(const std::string& id, int cost, ResourceType costType = ResourceType::Crystals,
                   ContentType type = ContentType::Photo);
AnimatedNpcContent Moving(const std::string& id);  // "Art/<id>_moving.svg"
UpgradeItem Gift(const std::string& caption, int price);  // its icon "Art/<caption>.svg"
FlatUpgradeItem Room(const std::string& caption, int price, const std::string& background);

extern const char* const kAnnaFile;
extern const char* const kBellaFile;

// Character files under `root`, a content folder: the records go to Characters/, and the
// figures and video loop the authored records name are written at once.
class CharacterFiles {
 public:
  explicit CharacterFiles(std::filesystem::path root);

  // "01_Anna.json" sorts before the shipped files, so in a copy of the content she is played.
  void Write(const std::string& name, const std::string& text) const;
  std::filesystem::path File(const std::string& name) const { return _root / "Characters" / name; }
  std::vector<NpcSettings> Read() const;  // the whole cast, as loading reads it

 private:
  std::filesystem::path _root;
};
