#pragma once
// Bus messages of the dialogue node view.

#include <string>

#include "game/dialogue/DialogueContentViewParentType.h"

// Shows the content item of a node full size, with the character's reply.
struct ShowDialogueBigPhoto {
  int nodeId = 0;
  std::string girlText{};
  DialogueContentViewParentType parentType = DialogueContentViewParentType::Dialogue;
};

// Steps of a node's staged presentation.
struct ShowDialoguePhotoMessage {};
struct ShowDialogueContinueButtonsMessage {};
