/*
 * Lights the badge when the wallet's money covers at least one unbought upgrade item of npcId,
 * stopping at the first match. Until Construct has run and npcId is set, an update leaves the
 * badge as it was.
 */
#include "game/hub/UpgradesIndicator.h"

#include "game/characters/ButtonStatus.h"

UpgradesIndicator::UpgradesIndicator(engine::Node& owner, engine::Bus& bus) : Indicator(owner, bus) {}

void UpgradesIndicator::Construct(NpcController& npcController, UserData& dataProvider) {
  _npcController = &npcController;
  _dataProvider = &dataProvider;
}

void UpgradesIndicator::UpdateView() {
  if (_npcController && !npcId.empty()) indicator.active = AnyAffordable();
}

bool UpgradesIndicator::AnyAffordable() const {
  const int money = _dataProvider->Resources.Get(ResourceType::Money, false);
  for (const auto& group : _npcController->GetCharacterUpgrades(npcId)) {
    for (const UpgradeItem& item : group.Item->Upgrades()) {
      const bool bought =
          _npcController->GetUpgradeElementStatus(item.caption) == static_cast<int>(ButtonStatus::Bought);
      // A price equal to the money counts: 100 covers an item at 100.
      if (!bought && item.price <= money) return true;
    }
  }
  return false;
}
