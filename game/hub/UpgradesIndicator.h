#pragma once
// The upgrade button's badge: shown while the character `npcId` has an upgrade item not bought
// yet whose price the wallet's money covers.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/ui/Node.h"
#include "game/characters/NpcController.h"
#include "game/core/UserData.h"
#include "game/hub/Indicator.h"

class UpgradesIndicator : public Indicator {
 public:
  UpgradesIndicator(engine::Node& owner, engine::Bus& bus);

  void Construct(NpcController& npcController, UserData& dataProvider);

  void UpdateView() override;

  std::string npcId;  // the character checked; set by the view that holds the badge

 private:
  bool AnyAffordable() const;

  NpcController* _npcController = nullptr;
  UserData* _dataProvider = nullptr;
};
