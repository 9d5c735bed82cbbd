#pragma once
// Bus messages of the bank.

#include "protocol/ShopItem.h"
#include "protocol/ResourceType.h"

// Fills the bank with the packs of one currency.
struct ShowBankOffersMessage {
  ResourceType resourceType = ResourceType::Default;
  int bank_source_id = 0;  // where the bank was opened from, for analytics
};

// Claims a bank item.
struct BankRewardRequest {
  ShopItem shopItem{};
};
