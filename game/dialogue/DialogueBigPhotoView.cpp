/*
 * Puts the character's reply under a FullSizeContentView and exposes that view's nodes under the
 * names the dialogue screens use. Showing, buying and closing are left to the wrapped view; this
 * class adds the current character's id, asked of NpcController anew at each call. Construct has
 * to run before ShowContent or BuyContent, which both go through the pointer it stores.
 */
#include "game/dialogue/DialogueBigPhotoView.h"

#include <string>

#include "game/characters/NpcController.h"
#include "game/dialogue/DialogueLook.h"
#include "game/screens/Style.h"

namespace {

constexpr float kReplyGap = 30;
constexpr float kReplyHeight = 170;

// The character's reply in a bubble under the photo's frame.
engine::Text& AddGirlText(engine::Node& photoInterface) {
  // The frame's lower edge, measured from the middle of photoInterface. The bubble is placed by
  // its centre, so its y adds the gap of 30 and half its height, 85: the centre sits 115 below the
  // frame.
  constexpr float photoBottom = FullSizeContentView::PhotoCentreY + FullSizeContentView::PhotoSize.y / 2 +
                                FullSizeContentView::FramePadding;
  auto& bubble = photoInterface.AddChild("bigPhotoGirlBubble");
  bubble.Place({0.5f, 0.5f}, {0, photoBottom + kReplyGap + kReplyHeight / 2},
               {FullSizeContentView::PhotoSize.x, kReplyHeight});
  dialogue_look::AddBubble(bubble, "image", dialogue_look::GirlBubble);
  return dialogue_look::AddBubbleText(bubble, "bigPhotoGirlText", dialogue_look::LineFont, style::Ink);
}

}  // namespace

// AddGirlText builds inside photoInterface, so that reference has to stay declared before
// bigPhotoGirlText.
DialogueBigPhotoView::DialogueBigPhotoView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : _view(parent,
            {.panel = "photoInterface",
             .cost = "costPhotoText",
             .back = "backButtonInBigPhoto",
             .buyLabelKey = "DialogueScreen.BuyPhoto"},
            bus, loop),
      fullSizeContentBackground(_view.fullSizeContentBackground),
      photoInterface(_view.panel),
      fullSizeContainer(_view.fullSizeContainer),
      bigPhotoGirlText(AddGirlText(photoInterface)),
      buyContent(_view.buyContent),
      buyContentButton(_view.buyContentButton),
      costPhotoText(_view.costText),
      backButtonInBigPhoto(_view.backButton),
      crystalsWidget(_view.crystalsWidget),
      crystalsText(_view.crystalsText) {
  // Bottom to top; the reply between the photo and the buy panel.
  photoInterface.SetChildOrder({&_view.frame, &fullSizeContainer, photoInterface.Find("bigPhotoGirlBubble"),
                                &buyContent, &backButtonInBigPhoto});
}

void DialogueBigPhotoView::Construct(NpcController& npcController, UserData& userData) {
  _npcController = &npcController;
  _view.Construct(npcController, userData);
}

void DialogueBigPhotoView::ShowContent(int index, const std::string& girlText) {
  // The reply changes only if the item was really shown; otherwise the previous text stays.
  if (_view.Show(_npcController->GetCurrentCharacterId(), index)) bigPhotoGirlText.text = girlText;
}

bool DialogueBigPhotoView::BuyContent(int index) {
  return _view.Buy(_npcController->GetCurrentCharacterId(), index);
}
