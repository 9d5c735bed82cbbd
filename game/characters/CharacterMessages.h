#pragma once
// Bus messages of the characters: content unlocking, upgrades, wardrobe, rooms and the selector.

#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "game/core/NpcContent.h"

// Unlocks the character's next content item; Callback, when set, receives the unlocked item.
struct UnlockContent {
  std::string NpcId{};
  std::function<void(const NpcContent&)> Callback{};
};

// An upgrade item was bought.
struct UpgradedBought {};

// The flat's new room background.
struct ChangeHouseMessage {
  engine::Sprite Sprite{};
};

struct EquipMessage {
  std::string NpcId{};
  std::string ItemId{};
  std::string SkinName{};            // the skeleton skin to show
  bool Immediate = false;            // switch without the change animation
  std::function<void()> Callback{};  // run when done
};

// Shows or hides the gift animation on the character.
struct GlowEffectMessage {
  bool active = false;
};

// Shows or hides the character.
struct ShowCharacterMessage {
  bool active = false;
};

// A gallery item was opened for the first time.
struct ShowGalleryContent {};

// Removes the blur from the bought content item at nodeId.
struct BuyDialoguePhotoMessage {
  int nodeId = 0;
};

// The character selector moved to a character.
struct ChoiceGirlRequest {
  int currentIndex = 0;
  engine::Sprite iconSprite{};
  std::string girlName{};
};

// The character selector moved to a locked character.
struct ChoiceBlockedGirlRequest {};

// Moves the character selector to a character.
struct MoveGirlsRequest {
  int index = 0;
  bool isBlocked = false;
};

// The character-choice tutorial reached a character button.
struct TutorialChoiceGirlButton {
  int index = 0;
};

// The player tapped the character.
struct TapToCaharacterMessage {};
