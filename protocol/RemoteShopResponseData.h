#pragma once
// The shop catalogue as the game server sends it: bank items and the two offer definitions.

#include <optional>
#include <vector>

#include "protocol/ShopItem.h"
#include "protocol/ChainOfferData.h"
#include "protocol/WelcomeOfferData.h"

// Empty (no items, both offers absent) until the first download arrives.
struct RemoteShopResponseData {
  std::vector<ShopItem> items{};  // in display order
  std::optional<WelcomeOfferData> conversion_offer{};
  std::optional<ChainOfferData> step_offer{};
};
