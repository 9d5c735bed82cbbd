/*
 * Keeps an answer button's look, visibility and tap handler in step. Init begins each use with the
 * neutral look and a new handler; the verdict methods change only the picture, so the handler
 * stays until RemoveButtonListeners drops it.
 */
#include "game/dialogue/DialoguePlayerAnswerView.h"

#include <utility>

DialoguePlayerAnswerView::DialoguePlayerAnswerView(engine::Button& button, engine::Image& image, engine::Text& text,
                                                   engine::Sprite wrongButtonSprite, engine::Sprite correctButtonSprite)
    : DefaultDialogueAnswerView(image, text),
      button(button),
      wrongButtonSprite(std::move(wrongButtonSprite)),
      correctButtonSprite(std::move(correctButtonSprite)) {
  ResetLook();
}

void DialoguePlayerAnswerView::Init(std::function<void()> action) {
  ResetLook();
  // Assigning over the old subscription ends it, so a reused button does not also run the previous
  // node's action.
  _click = button.onClick.Add(std::move(action));
}

void DialoguePlayerAnswerView::ResetLook() {
  image.color = DefaultColor;
  image.sprite = correctButtonSprite;
}

void DialoguePlayerAnswerView::ShowCorrectAnswer() {
  image.color = CorrectColor;
  image.sprite = correctButtonSprite;
}

void DialoguePlayerAnswerView::ShowWrongAnswer() {
  // White lets the wrong sprite show in its own colours, even after an earlier green tint.
  image.color = DefaultColor;
  image.sprite = wrongButtonSprite;
}

// The button's picture is what takes its taps, as with any button drawn by an image.
void DialoguePlayerAnswerView::Show() {
  DefaultDialogueAnswerView::Show();
  button.raycastTarget = true;
}

void DialoguePlayerAnswerView::Hide() {
  DefaultDialogueAnswerView::Hide();
  button.raycastTarget = false;
}
