#pragma once
// The bank (Bank): the packs of the catalogue for the currency the player is short of, the main
// item that is the same in every bank, and the wallet. ShowBankOffersMessage fills it for one
// currency, numbering what it shows for analytics (small items 1..k in catalogue order, the main
// item k+1); the claims go to RewardClaimController as BankRewardRequest, and the bank stays open
// with its counters following the wallet. It opens over whatever sent the player here (a popup,
// the wardrobe, the gallery, the upgrades, the hub) and its back button closes only the bank, so
// the player is back where they were.
//
//   Bank
//     background                dims and covers what lies beneath
//     panel
//       title
//       resourcesPanel          dollarsText, crystalsText, energyText (each beside its icon)
//       smallOffersContainer    sideways: <item id>, ... (SmallOfferPrefab) in catalogue order
//       mainOfferContainer      <item id> (BigOffer); hidden when the catalogue has no main item
//       backButton/label

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/bank/BankMessages.h"
#include "game/bank/BankSettings.h"
#include "game/bank/BigOffer.h"
#include "game/bank/SmallOfferPrefab.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/ResourceCounters.h"
#include "game/screens/ScreenMessages.h"

class BankScreen : public BaseScreen {
 public:
  BankScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(UserData& userData, const BankSettings& bankSettings, const GameSettings& gameSettings,
                 LoadedDataProvider& loadedDataProvider);

  engine::Sprite moneySprite{"Art/Icons/Money.svg"};
  engine::Sprite crystalsSprite{"Art/Icons/Crystals.svg"};
  engine::Sprite energySprite{"Art/Icons/Energy.svg"};

  engine::Image& background;
  engine::Image& panel;
  engine::Text& title;
  engine::Image& resourcesPanel;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::ScrollView& smallOffersContainer;  // the items go into its Content()
  engine::Node& mainOfferContainer;
  ButtonScalable& backButton;

  int bank_source_id = 0;  // where the bank was last opened from
  std::vector<std::unique_ptr<SmallOfferPrefab>> smallOffers;  // as shown, in catalogue order
  std::unique_ptr<BigOffer> bigOffer;                         // none without a main item

 protected:
  void OnShow() override;

 private:
  void OnShowBankOffers(const ShowBankOffersMessage& message);
  void ShowSmallOffers(const std::vector<ShopItem>& items, ResourceType resourceType);
  void ShowMainOffer(const ShopItem* item);
  void Claim(const ShopItem& item);
  void Layout();

  UserData* _userData = nullptr;
  const BankSettings* _bankSettings = nullptr;
  const GameSettings* _gameSettings = nullptr;
  LoadedDataProvider* _loadedDataProvider = nullptr;
  ResourceCounters _counters{dollarsText, crystalsText, energyText};
  LocalizedText _title;
  LocalizedText _backLabel;
};
