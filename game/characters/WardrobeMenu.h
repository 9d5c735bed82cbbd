#pragma once
// The current character's clothes. The player buys a cloth with its own resource or puts on one
// already bought; either way the wardrobe and the main screen step aside while she changes
// (1.5 s in the character view, the skin switching halfway), and the main screen comes back when
// she is done. Short of a cloth's resource, the bank opens on that resource's tab instead.
//
// The rows are made once, when the screen starts, and then kept up to date by the taps
// themselves: nothing else in the game changes what she owns or wears. The controller holds the
// truth; each row keeps a copy of its cloth's status for its look.
//
//   Wardrobe
//     resourcesPanel               the wallet, only in horizontal orientation
//       dollarsText, crystalsText, energyText (each beside its icon)
//     contentContainer
//       title
//       rowsView//<cloth id>       one row per cloth (ClothButton): buyButton, equipButton, unequipImage
//     backButton

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/ClothButton.h"
#include "game/characters/NpcController.h"
#include "game/core/GameSettings.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/ResourceCounters.h"

class WardrobeMenu : public BaseScreen {
 public:
  WardrobeMenu(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(NpcController& npcController, UserData& userData, GameSettings& gameSettings);
  // Builds the rows of the current character and puts her worn cloth on at once.
  void Start() override;

  engine::Sprite moneySprite{"Art/Icons/Money.svg"};
  engine::Sprite crystalsSprite{"Art/Icons/Crystals.svg"};
  engine::Sprite energySprite{"Art/Icons/Energy.svg"};

  engine::Image& resourcesPanel;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::Image& contentContainer;
  engine::Text& title;
  engine::ScrollView& rowsView;  // inside contentContainer; the rows go into its Content()
  ButtonScalable& backButton;

  std::vector<std::unique_ptr<ClothButton>> clothMassive;  // in the cloth order
  ClothButton* equipped = nullptr;                          // the row of the worn cloth

 protected:
  void OnShow() override;

 private:
  void OnItemButtonClicked(ClothButton& item);
  void Buy(ClothButton& item);
  // Closes the wardrobe and the main screen, so that nothing covers her while she changes.
  void StepAside();
  // Puts the row's cloth on with the change of clothes; `callback` runs when she is done.
  void Equip(ClothButton& item, std::function<void()> callback);
  // Run when the change of clothes is over.
  void ReturnToMainAfterChange();
  void Layout();

  NpcController* _npcController = nullptr;
  UserData* _userData = nullptr;
  GameSettings* _gameSettings = nullptr;
  ResourceCounters _counters{dollarsText, crystalsText, energyText};
  LocalizedText _title;
  LocalizedText _backLabel;
};
