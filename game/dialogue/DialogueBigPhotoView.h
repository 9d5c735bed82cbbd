#pragma once
// The full-size view of a node's photo, which the dialogue and the chat screens share: the
// content item full size as the gallery shows it (game/characters/FullSizeContentView.h), with
// the character's reply beneath it.
//
//   fullSizeContentBackground
//   photoInterface/frame, fullSizeContainer/content (or animatedContent), blurOverlay
//                 bigPhotoGirlBubble/bigPhotoGirlText, buyContent/buyContentButton/costPhotoText,
//                 backButtonInBigPhoto
//   crystalsWidget/crystalsText

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/characters/FullSizeContentView.h"
#include "game/screens/ButtonScalable.h"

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
  void Close() { _view.Close(); }
  void RefreshCrystals() { _view.RefreshCrystals(); }

 private:
  FullSizeContentView _view;  // made first: the nodes below are its own
  NpcController* _npcController = nullptr;

 public:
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
};
