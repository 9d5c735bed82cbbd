#pragma once
// Stored status of a cloth (an absent entry reads Default).

enum class ClothStatus {
  Default = 0,
  Bought = 1,
  Equipped = 2,
};
