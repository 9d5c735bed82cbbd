#pragma once
// The flat's background in the main room. It starts with the character's chosen background (or the
// authored one while she has none), and when a Flat upgrade changes it (ChangeHouseMessage) the new
// picture comes in under the change effect, which then clears.
//
//   FlatController
//     Previous            the background shown
//     Next                the incoming one, fading in during the change
//     changeHouseEffect

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"

class FlatController {
 public:
  static constexpr double ChangeHouseDuration = 1.2;

  // Fills `parent` (the main room), the authored flat on show.
  FlatController(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  FlatController(const FlatController&) = delete;
  FlatController& operator=(const FlatController&) = delete;

  // The current character's flat: her chosen background goes up, and changes are followed.
  void Construct(NpcController& npcController);

  engine::Node& root;
  engine::Image& Previous;
  engine::Image& Next;
  engine::SkeletonAnimation& changeHouseEffect;
  std::string animationName;
  std::string npcId;

 private:
  engine::Routine ChangeHouse(engine::Sprite sprite);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _change;
  engine::TweenHandle _fadeIn;
};
