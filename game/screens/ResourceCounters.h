#pragma once
// The money, crystals and energy read-outs a screen keeps beside their icons: each shows its
// resource's amount, refreshed from the wallet or from a ResourceChanged.

#include "engine/ui/Text.h"
#include "protocol/ResourceType.h"
#include "game/core/UserData.h"

struct ResourceCounters {
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;

  // Writes `value` into the read-out of `type`; the jackpot and event points have none.
  void Show(ResourceType type, int value);
  // All three as the wallet holds them now.
  void ShowWallet(UserData& userData);
};
