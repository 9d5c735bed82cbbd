#pragma once
// One energy pack of the not-enough-energy popup, sold for crystals.

struct RouletteEnergyPurchaseData {
  int rewardCount = 0;  // energy gained
  int costCount = 0;    // crystals spent
};
