#pragma once
// The gallery button's badge: shown while some unlocked content item of any character still has
// its gallery reward to collect (the player has not looked at it in the gallery yet).

#include "engine/bus/Bus.h"
#include "engine/ui/Node.h"
#include "game/characters/NpcController.h"
#include "game/hub/Indicator.h"

class GalleryIndicator : public Indicator {
 public:
  GalleryIndicator(engine::Node& owner, engine::Bus& bus);

  // Also re-evaluates whenever a reward is taken (ShowGalleryContent).
  void Construct(NpcController& npcController);

  void UpdateView() override;

 private:
  bool AnyRewardWaiting() const;

  NpcController* _npcController = nullptr;
};
