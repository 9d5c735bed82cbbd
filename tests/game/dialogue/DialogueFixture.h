#pragma once
// One character with a short dialogue in two languages, composed as the game does (the view
// template first, the dialogue provider before the character controller), on a fresh save and
// the manual clock. Purchases go through the real controller, so each one advances the dialogue
// and unlocks the next content item.
//
//   Mia: content Mia_1 (free photo), Mia_2 (5 crystals), Mia_3 (4 crystals, a video), Mia_4 (free)
//        Mia_3 moves by its loop "sway": 2 s, x 0 -> 30 -> 0
//        Beauty gifts Gift.Rose, Gift.Perfume, Gift.Necklace, Gift.Ring ($100 each); $1000, 10 crystals
//   dialogue: 4 nodes of 3 answers, "EN line 2", "EN answer 2.1", "EN reply 2.1" (Russian: "RU ...")
//   right answers: node 0 -> 0, node 1 -> 1, node 2 -> 2, node 3 -> 0

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/di/Registry.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/app/ScreenTemplates.h"
#include "game/characters/NpcController.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueContentViewTemplate.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/screens/LocalizationSO.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/support/CharacterRecords.h"

// A dialogue file of `nodes` nodes with three answers each, its texts tagged by language.
inline std::string DialogueXml(const std::string& npcId, const std::string& tag, int nodes) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dialogue npcId=\"" + npcId + "\">\n";
  for (int i = 0; i < nodes; ++i) {
    const std::string n = std::to_string(i);
    xml += "  <node node_ID=\"" + n + "\">\n    <girlText>" + tag + " line " + n + "</girlText>\n    <answers>\n";
    for (int k = 0; k < 3; ++k) {
      const std::string a = n + "." + std::to_string(k);
      xml += "      <answer><playerAnswer>" + tag + " answer " + a + "</playerAnswer><girlAnswer>" + tag + " reply " +
             a + "</girlAnswer></answer>\n";
    }
    xml += "    </answers>\n  </node>\n";
  }
  return xml + "</Dialogue>\n";
}

class DialogueFixture : public LocalizationFixture {
 protected:
  static constexpr const char* kMia = "Mia";

  DialogueFixture() {
    Load({{"Dialogue.csv", "key;English;Russian\nMia.CharacterName;Mia;Мия\nDialogueScreen.Continue;Continue;Дальше\n"
           "DialogueScreen.BuyPhoto;Unlock;Открыть\nChatScreen.Gift;Gift;Подарок\n"}});
    registry.BindExternal(bus);
    registry.BindExternal<engine::FrameLoop>(loop);
    registry.BindExternal(canvas);
    registry.Bind(ResourcesSettings{.Dollars = 1000, .Energy = 0, .Crystals = 10});
    registry.Bind(Settings());
    registry.Bind(std::vector<NpcSettings>{Mia()});
    registry.Bind(LocalizationSO{.translate = {{GameLanguage::English, "Dialogue/English.xml", DialogueXml(kMia, "EN", 4)},
                                               {GameLanguage::Russian, "Dialogue/Russian.xml", DialogueXml(kMia, "RU", 4)}}});
    registry.Bind(std::make_unique<DialogueContentViewTemplate>(registry));
    registry.Add<UserData>();
    registry.Add<TutorialProvider>();
    registry.Add<LoadedDataProvider>();
    registry.Add<DialogueDataProvider>();
    registry.Add<NpcController>();
    const NpcSettings& mia = registry.Resolve<std::vector<NpcSettings>>().front();
    bus.Publish(MainLoadedContentRequest{{.characterId = mia.id, .loadedContent = mia.content}});
    bus.Publish(AnimatedLoadedContentRequest{{.characterId = mia.id, .loadedAnimatedContent = mia.animatedContent}});
    RecordScreenMessages();
  }

  static engine::SkeletonData VideoLoop() {
    return engine::ReadSkeletonData(nlohmann::json::parse(R"({
      "defaultSkin": "still", "startingAnimation": "sway", "skins": {"still": "Art/Mia_3.svg"},
      "animations": {"sway": {"duration": 2, "loop": true, "x": {"keys": [[0, 0], [1, 30], [2, 0]]}}}
    })"),
                                    "Mia_3 loop");
  }

  static NpcSettings Mia() {
    NpcSettings mia = Character(kMia);
    mia.iconCharacter = {"Art/Mia_icon.svg"};
    mia.clothes = {Cloth("Mia_cloth_0")};
    mia.content = {Content("Mia_1", 0), Content("Mia_2", 5),
                   Content("Mia_3", 4, ResourceType::Crystals, ContentType::Video), Content("Mia_4", 0)};
    mia.animatedContent = {{.id = "Mia_3", .content = {"Art/Mia_3.svg"}, .animation = VideoLoop()}};
    for (const char* caption : {"Gift.Rose", "Gift.Perfume", "Gift.Necklace", "Gift.Ring"}) {
      mia.BeautyUpgrades.upgrades.push_back(Gift(caption, 100));
    }
    return mia;
  }

  static GameSettings Settings() {
    GameSettings settings;
    for (int right : {0, 1, 2, 0}) {
      DialogueAnswerKeysDatas flags;
      for (int k = 0; k < 3; ++k) flags.answerDatas.push_back({.isValue = k == right});
      settings.dialogueBoolsValues.push_back(flags);
    }
    return settings;
  }

  void LoadSaves() { bus.Publish(LoadSavesReques{}); }

  // Buys the next Beauty gift (in order) with money, as the upgrades screen does.
  bool BuyGift() {
    const auto& gifts = registry.Resolve<std::vector<NpcSettings>>().front().BeautyUpgrades.upgrades;
    return Npc().BuyGroupUpgrade(kMia, UpgradeType::Beauty, gifts.at(static_cast<std::size_t>(_bought++)));
  }

  static std::optional<int> StoredInt(const std::string& key) {
    const auto& values = UserStaticStorage::Current()->intValues;
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  void SetCrystals(int amount) { UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals] = amount; }
  static int Crystals() { return UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals]; }

  NpcController& Npc() { return registry.Resolve<NpcController>(); }
  DialogueDataProvider& Provider() { return registry.Resolve<DialogueDataProvider>(); }
  GalleryContentStatus StatusOf(int index) { return Npc().GetCharacterContent(kMia).at(static_cast<std::size_t>(index)).Status; }

  // What the screens ask of the rest of the game, one line per message in publish order.
  std::vector<std::string> sent;

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  engine::Registry registry;

 private:
  template <class T>
  void Record(std::function<std::string(const T&)> describe) {
    _recording += bus.Subscribe<T>([this, describe](const T& m) { sent.push_back(describe(m)); });
  }
  void RecordScreenMessages() {
    Record<ChangeScreenMessage>([](const auto& m) {
      return "Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off");
    });
    Record<EnableMainUIMessage>([](const auto&) { return std::string("EnableMainUI"); });
    Record<ShowOffersMessage>([](const auto&) { return std::string("ShowOffers"); });
    Record<UpgradeClickMessage>([](const auto&) { return std::string("UpgradeClick"); });
    Record<ShowBankOffersMessage>([](const auto& m) { return "ShowBankOffers " + std::string(ToString(m.resourceType)); });
    Record<TutorialStartMessage>([](const auto& m) { return "TutorialStart " + std::string(ToString(m.tutorialType)); });
  }

  int _bought = 0;
  engine::DisposableBag _recording;
};
