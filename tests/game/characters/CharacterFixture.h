#pragma once
// A small cast in memory for the character tests (made of the parts in CharacterRecords.h; a test
// may bring its own), handed to the content store as loading does, with the character controller
// and the wallet on a fresh save. The dialogue's answer to a purchase (UpgradedBought ->
// UnlockContent for the dialogue's character) is played by a relay, so a purchase unlocks content
// as in the game.
//
//   Anna: clothes Anna_cloth_0 (default), Anna_cloth_1 (40 crystals), Anna_cloth_2 (200 money)
//         content Anna_1 (free), Anna_2 (5 crystals, a video), Anna_3 (free), Anna_4 (3 money)
//         Beauty: Gift.Flowers $100, Gift.Ring $300; Flat: Flat.Sofa $50, Flat.Lamp $60,
//         Flat.Rug $70 (rooms Art/Room0..2.svg); Education: Edu.Book $40
//   Bella: clothes Bella_cloth_0; content Bella_1 (2 crystals); no upgrades

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/achievements/AchievementMessages.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/characters/NpcSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/support/CharacterRecords.h"

inline std::vector<NpcSettings> SmallCast() {
  NpcSettings anna = Character("Anna");
  anna.clothes = {Cloth("Anna_cloth_0", 0, ResourceType::Money), Cloth("Anna_cloth_1", 40, ResourceType::Crystals),
                  Cloth("Anna_cloth_2", 200, ResourceType::Money)};
  anna.content = {Content("Anna_1", 0), Content("Anna_2", 5, ResourceType::Crystals, ContentType::Video),
                  Content("Anna_3", 0), Content("Anna_4", 3, ResourceType::Money)};
  anna.animatedContent = {Moving("Anna_2")};
  anna.BeautyUpgrades.upgrades = {Gift("Gift.Flowers", 100), Gift("Gift.Ring", 300)};
  anna.FlatUpgrades.upgrades = {Room("Flat.Sofa", 50, "Art/Room0.svg"), Room("Flat.Lamp", 60, "Art/Room1.svg"),
                                Room("Flat.Rug", 70, "Art/Room2.svg")};
  anna.EducationUpgrades.upgrades = {Gift("Edu.Book", 40)};

  NpcSettings bella = Character("Bella");
  bella.clothes = {Cloth("Bella_cloth_0")};
  bella.content = {Content("Bella_1", 2)};
  return {anna, bella};
}

// The messages of the characters and their screens, one line each, in publish order (the
// save requests are counted by the fixture instead).
class CharacterMessageLog {
 public:
  explicit CharacterMessageLog(engine::Bus& bus) {
    Line<UpgradedBought>(bus, [](const auto&) { return std::string("UpgradedBought"); });
    Line<UnlockContent>(bus, [](const auto& m) { return "UnlockContent " + m.NpcId; });
    Line<ChangeHouseMessage>(bus, [](const auto& m) { return "ChangeHouse " + m.Sprite.path; });
    Line<BuyDialoguePhotoMessage>(bus, [](const auto& m) { return "BuyDialoguePhoto " + std::to_string(m.nodeId); });
    Line<ShowGalleryContent>(bus, [](const auto&) { return std::string("ShowGalleryContent"); });
    Line<ShowBankOffersMessage>(bus, [](const auto& m) {
      return "ShowBankOffers " + std::string(ToString(m.resourceType)) + " " + std::to_string(m.bank_source_id);
    });
    Line<ChangeScreenMessage>(bus, [](const auto& m) {
      return "Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off");
    });
    Line<AnalyticEventMessage>(bus, [](const auto& m) {
      return "Analytic " + std::string(ToString(m.analyticEventType)) + " " + std::to_string(m.count) + " " +
             m.purchase;
    });
    Line<ResourceWastedMessage>(bus, [](const auto& m) {
      return "Wasted " + std::string(ToString(m.type)) + " " + std::to_string(m.count);
    });
    Line<UpgradeAchievementRequest>(
        bus, [](const auto& m) { return "UpgradeAchievement " + m.characterId + " " + m.upgradeId; });
    Line<EquipMessage>(bus, [](const auto& m) {
      return "Equip " + m.NpcId + " " + m.ItemId + " " + m.SkinName + (m.Immediate ? " at once" : "");
    });
    Line<ClothesUpgradeAchievementRequest>(bus, [](const auto& m) { return "ClothesAchievement " + m.characterId; });
    Line<GlowEffectMessage>(bus, [](const auto& m) { return std::string(m.active ? "Glow on" : "Glow off"); });
    Line<TutorialStartMessage>(
        bus, [](const auto& m) { return "TutorialStart " + std::string(ToString(m.tutorialType)); });
    Line<EnableMainUIMessage>(bus, [](const auto&) { return std::string("EnableMainUI"); });
    Line<ShowOffersMessage>(bus, [](const auto&) { return std::string("ShowOffers"); });
  }

  const std::vector<std::string>& Lines() const { return _lines; }
  void Clear() { _lines.clear(); }

 private:
  template <class T, class Describe>
  void Line(engine::Bus& bus, Describe describe) {
    _subscriptions += bus.Subscribe<T>([this, describe](const T& m) { _lines.push_back(describe(m)); });
  }

  std::vector<std::string> _lines;
  engine::DisposableBag _subscriptions;
};

class CharacterFixture : public LocalizationFixture {
 protected:
  explicit CharacterFixture(std::vector<NpcSettings> characters = SmallCast()) : cast(std::move(characters)) {
    for (const NpcSettings& character : cast) Hand(character);
    // The dialogue plays the first character, as the game does.
    _subscriptions += bus.Subscribe<UpgradedBought>(
        [this](const UpgradedBought&) { bus.Publish(UnlockContent{.NpcId = "Anna", .Callback = {}}); });
  }

  // Loading's hand-over: every character's content, backgrounds and animated items.
  void Hand(const NpcSettings& character) {
    bus.Publish(MainLoadedContentRequest{{.characterId = character.id, .loadedContent = character.content}});
    std::vector<engine::Sprite> backgrounds;
    for (const FlatUpgradeItem& item : character.FlatUpgrades.upgrades) backgrounds.push_back(item.background);
    bus.Publish(MainLoadedBackgroundRequest{{.characterId = character.id, .backgrounds = backgrounds}});
    bus.Publish(AnimatedLoadedContentRequest{
        {.characterId = character.id, .loadedAnimatedContent = character.animatedContent}});
  }

  // The save is in: every service reads its state.
  void LoadSaves() { bus.Publish(LoadSavesReques{}); }

  void SetMoney(int amount) { UserStaticStorage::Current()->resourcesValues[ResourceType::Money] = amount; }
  void SetCrystals(int amount) { UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals] = amount; }
  static int Amount(ResourceType type) {
    const auto& wallet = UserStaticStorage::Current()->resourcesValues;
    const auto found = wallet.find(type);
    return found == wallet.end() ? 0 : found->second;
  }
  static std::optional<int> StoredInt(const std::string& key) {
    const auto& values = UserStaticStorage::Current()->intValues;
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  // The status map entry of a content id, cloth id or upgrade caption.
  static std::optional<int> Status(const std::string& key) { return StoredInt("available_content_" + key + "_"); }

  const UpgradeItem& AnnaItem(UpgradeType type, std::size_t index) const {
    for (const IUpgradeGroup* group : cast[0].Upgrades()) {
      if (group->Type() == type) return group->Upgrades().at(index);
    }
    throw std::out_of_range("no group");
  }

  std::vector<NpcSettings> cast;
  LoadedDataProvider loaded{bus};
  UserData userData{bus, ResourcesSettings{}};
  NpcController controller{bus, cast, userData, loaded};
  CharacterMessageLog messages{bus};

 private:
  engine::DisposableBag _subscriptions;
};
