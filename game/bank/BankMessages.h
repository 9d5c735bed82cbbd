#pragma once
// Bus messages of the bank.

#include "protocol/ShopItem.h"

// Claims a bank item.
struct BankRewardRequest {
  ShopItem shopItem{};
};
