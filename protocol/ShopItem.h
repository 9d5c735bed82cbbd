#pragma once
// One bank item of the server catalogue.

#include <string>
#include <vector>

#include "protocol/EnumNames.h"
#include "protocol/ResourceType.h"

// Badge shown on a small item.
enum class SlotType {
  Default = 0,
  Popular = 1,
  Best = 2,
};

template <>
struct EnumNames<SlotType> {
  static constexpr auto names = std::to_array<EnumName<SlotType>>({
      {SlotType::Default, "Default"},
      {SlotType::Popular, "Popular"},
      {SlotType::Best, "Best"},
  });
};

enum class BankOfferType {
  SmallOffer = 0,
  MainOffer = 1,
};

template <>
struct EnumNames<BankOfferType> {
  static constexpr auto names = std::to_array<EnumName<BankOfferType>>({
      {BankOfferType::SmallOffer, "SmallOffer"},
      {BankOfferType::MainOffer, "MainOffer"},
  });
};

struct ShopItemReward {
  ResourceType type = ResourceType::Default;
  int amount = 0;
};

struct ShopItem {
  std::string id{};
  SlotType slot_type = SlotType::Default;
  int bank_source_id = 0;  // where the bank was opened from; set by the bank screen (analytics)
  int bank_item_id = 0;    // position in the bank as displayed; set by the bank screen (analytics)
  BankOfferType offer_type = BankOfferType::SmallOffer;
  std::vector<ShopItemReward> rewards{};  // a small item's first reward picks the bank that lists it
};
