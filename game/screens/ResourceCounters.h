#pragma once
// The money, crystals and energy read-outs a screen keeps beside their icons: each shows its
// resource's amount, refreshed from the wallet or from a ResourceChanged.
//
//   engine::Text& dollarsText = AddResourceCounter(panel, "dollarsText", moneySprite, 0);
//   ResourceCounters counters{dollarsText, crystalsText, energyText};
//   counters.ShowWallet(userData);

#include "engine/render/Sprite.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "protocol/ResourceType.h"
#include "game/core/UserData.h"

// A wallet read-out in a panel: "<name>Counter" with an "icon" and the amount's text `name`,
// the `slot`-th from the panel's left edge.
engine::Text& AddResourceCounter(engine::Node& panel, const char* name, const engine::Sprite& icon, int slot);

struct ResourceCounters {
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;

  // Writes `value` into the read-out of `type`; false for a type without one (the jackpot, the
  // event points).
  bool Show(ResourceType type, int value);
  // All three as the wallet holds them now.
  void ShowWallet(UserData& userData);
};
