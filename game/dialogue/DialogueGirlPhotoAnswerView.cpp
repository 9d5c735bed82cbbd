/*
 * Switches the reply's pictures, words and photo button together, so IsShown can judge by the
 * words alone. The blur's own flag is left as it was, so a photo blurred before Hide is blurred
 * again after Show.
 */
#include "game/dialogue/DialogueGirlPhotoAnswerView.h"

#include <utility>

DialogueGirlPhotoAnswerView::DialogueGirlPhotoAnswerView(engine::Node& blurEffect, engine::Button& photoButton,
                                                         engine::Image& photo, engine::Text& text,
                                                         std::vector<engine::Image*> images)
    : blurEffect(blurEffect), photoButton(photoButton), photo(photo), text(text), images(std::move(images)) {}

void DialogueGirlPhotoAnswerView::Show() { SetShown(true); }

void DialogueGirlPhotoAnswerView::Hide() { SetShown(false); }

void DialogueGirlPhotoAnswerView::SetShown(bool shown) {
  for (engine::Image* image : images) image->enabled = shown;
  text.active = shown;
  photoButton.active = shown;
}
