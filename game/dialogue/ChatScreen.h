#pragma once
// The conversation so far with the current character (ScreenId Chat): every dialogue node reached,
// in order, as an answered exchange with the chosen answer marked. Any photo opens full size and
// can be bought there; the gift button leads to the next upgrade while one is left to buy. The
// list is rebuilt from the save on every show and its views go back to the pool on hide.
//
//   Chat
//     background
//     header/backButton, characterIcon, tittleCharacterNameText, giftButton
//     scrollRect/Content/DialogueContentView_0, _1, ...
//     fullSizeContentBackground, photoInterface/..., crystalsWidget   (bigPhoto)

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueBigPhotoView.h"
#include "game/dialogue/DialogueContentView.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class ChatScreen : public BaseScreen {
 public:
  static constexpr float ViewGap = 40;  // between two nodes of the list

  ChatScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(NpcController& npcController, DialogueDataProvider& dialogueDataProvider, UserData& userData);

  void Awake() override;
  void Start() override;

  engine::Image& background;
  engine::Image& header;
  ButtonScalable& backButton;
  engine::Image& characterIcon;
  engine::Text& tittleCharacterNameText;
  ButtonScalable& giftButton;
  engine::ScrollView& scrollRect;
  // The full-size photo, shared with the other screen: photoInterface, buyContentButton, ...
  DialogueBigPhotoView bigPhoto;

  std::vector<DialogueContentView*> dialogueContentViews;  // on display, in node order
  int currentNodeIndex = 0;                                 // the node whose photo is open full size

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowNodes();
  void RefreshGiftButton();
  void OnGift();
  void OnBack();

  NpcController* _npcController = nullptr;
  DialogueDataProvider* _dialogueDataProvider = nullptr;
  LocalizedText _giftLabel;
};
