#pragma once
// The character's reply with the node's photo: the photo is a button (a tap opens it full size)
// and, while the photo is still to be bought, blurEffect lies over it (a child of the button, so
// it goes and comes back with the photo). Hiding disables every picture in `images` and the
// words, and puts the photo button away.

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class DialogueGirlPhotoAnswerView {
 public:
  DialogueGirlPhotoAnswerView(engine::Node& blurEffect, engine::Button& photoButton, engine::Image& photo,
                              engine::Text& text, std::vector<engine::Image*> images);
  DialogueGirlPhotoAnswerView(const DialogueGirlPhotoAnswerView&) = delete;
  DialogueGirlPhotoAnswerView& operator=(const DialogueGirlPhotoAnswerView&) = delete;

  void Show();
  void Hide();
  bool IsShown() const { return text.active; }
  bool IsBlurred() const { return blurEffect.active; }

  engine::Node& blurEffect;
  engine::Button& photoButton;
  engine::Image& photo;  // the photo button's picture: the content item's preview
  engine::Text& text;
  std::vector<engine::Image*> images;

 private:
  void SetShown(bool shown);
};
