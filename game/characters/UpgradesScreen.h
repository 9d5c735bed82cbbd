#pragma once
// The upgrades (gifts) of the current character, bought with money: one tab per upgrade group
// (Beauty, Flat, Education) and a row per item. A purchase is the game's main progress step: the
// screen hands it to the NpcController, steps aside while the character plays the gift animation,
// and 2.7 seconds later opens the dialogue at the node the purchase reached. Short of money, it
// opens the bank on the money tab instead. The rows are made again on every show and after every
// purchase; the screen keeps no progress of its own.
//
//   Upgrades
//     profileElements            the wallet, only in horizontal orientation
//       dollarsText, crystalsText, energyText (each beside its icon)
//     tabsContainer/<Type>       one tab per group
//     contentContainer//<caption>, <caption>_Buy_Button
//     backButton
//     blockScreen                takes every tap while the tutorial step is on its way

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/characters/UpgradeItem.h"
#include "game/characters/UpgradeType.h"
#include "game/characters/UpgradesElement.h"
#include "game/characters/UpgradesTab.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/ResourceCounters.h"
#include "game/screens/TransformRegistrator.h"
#include "game/core/GameSettings.h"
#include "game/tutorial/TutorialProvider.h"

class UpgradesScreen : public BaseScreen {
 public:
  UpgradesScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(NpcController& npcController, UserData& userData, TutorialProvider& tutorialProvider,
                 GameSettings& gameSettings);

  static constexpr double DialogueDelay = 2.7;  // the gift animation plays meanwhile
  engine::Sprite moneySprite{"Art/Icons/Money.svg"};
  engine::Sprite crystalsSprite{"Art/Icons/Crystals.svg"};
  engine::Sprite energySprite{"Art/Icons/Energy.svg"};

  engine::Image& profileElements;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::Image& tabsContainer;
  engine::Image& contentContainer;
  engine::ScrollView& rowsView;  // inside contentContainer; the rows go into its Content()
  ButtonScalable& backButton;
  engine::Image& blockScreen;

  std::map<UpgradeType, std::unique_ptr<UpgradesTab>> tabs;
  std::map<UpgradeType, std::vector<std::unique_ptr<UpgradesElement>>> tabsContent;

 protected:
  void OnShow() override;

 private:
  // Builds the tabs and rows of the current character and selects Beauty.
  void Init();
  void Clear();
  void OnTabClick(UpgradeType type);
  void OnPurchase(UpgradeType type, const std::string& groupId, const UpgradeItem& item);
  engine::Routine AfterPurchase();
  void Layout();

  NpcController* _npcController = nullptr;
  UserData* _userData = nullptr;
  ResourceCounters _counters{dollarsText, crystalsText, energyText};
  TutorialProvider* _tutorialProvider = nullptr;
  std::unique_ptr<TransformRegistrator> _tutorialTarget;
  GameSettings* _gameSettings = nullptr;
  std::string _characterId;  // kept by each build
  LocalizedText _backLabel;
  engine::TimeBag _time;
};
