#pragma once
// The full-size view of a node's photo, which the dialogue and the chat screens share: the
// content item over a dark backdrop with the character's reply beneath it, the blur and the buy
// panel while the item still has to be bought, the player's crystals, and a back button. An
// opened video shows its animated version: a skeleton animation playing the video's loop.
//
//   fullSizeContentBackground
//   photoInterface/frame, fullSizeContainer/content (or animatedContent), blurOverlay
//                 bigPhotoGirlText, buyContent/buyContentButton/costPhotoText,
//                 backButtonInBigPhoto
//   crystalsWidget/crystalsText

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/NpcContent.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class NpcController;
class UserData;

class DialogueBigPhotoView {
 public:
  // Built under `parent`, hidden: fullSizeContentBackground, photoInterface and crystalsWidget,
  // whose place among the parent's children its owner states.
  DialogueBigPhotoView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  DialogueBigPhotoView(const DialogueBigPhotoView&) = delete;
  DialogueBigPhotoView& operator=(const DialogueBigPhotoView&) = delete;

  void Construct(NpcController& npcController, UserData& userData);

  // The current character's content item at `index`, with `girlText` beneath it.
  void ShowContent(int index, const std::string& girlText);
  // Buys the item at `index`; false (nothing changed here) when the bank was opened instead.
  bool BuyContent(int index);
  // What the back button does: the backdrop, the photo and the crystals go.
  void Close();
  void RefreshCrystals();

  bool IsBlurred() const { return _blurOverlay && _blurOverlay->active; }

  engine::Image& fullSizeContentBackground;
  engine::Node& photoInterface;
  engine::Node& fullSizeContainer;
  engine::Text& bigPhotoGirlText;
  engine::Node& buyContent;
  ButtonScalable& buyContentButton;
  engine::Text& costPhotoText;
  ButtonScalable& backButtonInBigPhoto;
  engine::Node& crystalsWidget;
  engine::Text& crystalsText;

 private:
  void ShowAnimatedContent(const NpcContent& item);

  engine::FrameLoop& _loop;  // drives the opened video's loop
  NpcController* _npcController = nullptr;
  UserData* _userData = nullptr;
  engine::Node* _blurOverlay = nullptr;  // inside fullSizeContainer, remade with its content
  LocalizedText _buyLabel;
  engine::DisposableBag _subscriptions;
};
