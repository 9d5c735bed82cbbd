/*
 * Shows or hides a bubble by switching its picture and words together.
 */
#include "game/dialogue/DefaultDialogueAnswerView.h"

void DefaultDialogueAnswerView::Show() {
  image.enabled = true;
  text.active = true;
}

void DefaultDialogueAnswerView::Hide() {
  image.enabled = false;
  text.active = false;
}
