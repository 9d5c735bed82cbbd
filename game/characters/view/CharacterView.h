#pragma once
// The character in the main room: her skeleton-animated figure wearing the equipped cloth (each
// cloth is a skin of her skeleton), the gift sparkles when an upgrade is bought, and the change of
// clothes. Her record's skeleton gives the figure; the animator's "GiftAccepted" trigger plays the
// skeleton's animation of that name, when it has one, once on track 1.
//
//   CharacterView
//     shadow
//     giftDownAnimation             behind her
//     characterSkeletonAnimation    the figure; its renderer is what ShowCharacterMessage switches
//     giftUpAnimation
//     changeSkinAnimation
//     characterClickHandler         the tap area (CharacterClickHandler)

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/characters/view/CharacterClickHandler.h"

class CharacterView {
 public:
  // The trigger is looked up by this name for every view.
  static constexpr std::string_view GiftAcceptedTrigger = "GiftAccepted";
  // The change of clothes: the effect covers her, the skin switches, the effect clears.
  static constexpr double ChangeSkinStep = 0.75;
  static constexpr double GiftEffectDuration = 1.5;

  // The view fills `parent` (the main room) and listens from now on, for as long as it lives.
  CharacterView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  CharacterView(const CharacterView&) = delete;
  CharacterView& operator=(const CharacterView&) = delete;

  // Shows the current character with her record's skeleton.
  void Construct(NpcController& npcController);
  // The first activation: she wears her equipped cloth, in the setup pose.
  void Start();

  // The change-of-clothes routine: 1.5 seconds, the skin switching halfway; then `callback`.
  void SetSkin(std::string skinName, std::function<void()> callback);

  std::string characterID;  // the character shown; the current one unless set otherwise
  engine::Node& root;
  engine::Image& shadow;
  engine::SkeletonAnimation& giftDownAnimation;
  engine::SkeletonAnimation& _characterSkeletonAnimation;
  engine::SkeletonAnimation& giftUpAnimation;
  engine::SkeletonAnimation& changeSkinAnimation;
  CharacterClickHandler& characterClickHandler;
  engine::Animator charAnimator;

 private:
  void OnEquip(const EquipMessage& message);
  void ShowCharacter(bool active);
  void ShowGiftAnimation(bool active);
  // The skin at once, in the setup pose; an unknown skin is logged and the figure keeps its own.
  void SwitchSkin(const std::string& skinName);
  engine::Routine SetSkinCo(std::string skinName, std::function<void()> callback);
  void OnTrigger(const std::string& name);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  NpcController* _npcController = nullptr;
  engine::DisposableBag _subscriptions;
  engine::TimeBag _routines;
};
