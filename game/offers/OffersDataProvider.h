#pragma once
// The status of every offer slot, kept in the save under "{type}_{character id}_{content index}"
// (for example "_ChainOffer_mila_3_"): an OfferStatusType number; a missing key reads NotShown.

#include <string>

#include "engine/bus/Bus.h"
#include "game/core/TypedStorage.h"
#include "game/offers/OfferContentType.h"
#include "game/offers/OfferStatusType.h"

class OffersDataProvider {
 public:
  explicit OffersDataProvider(engine::Bus& bus);
  OffersDataProvider(const OffersDataProvider&) = delete;
  OffersDataProvider& operator=(const OffersDataProvider&) = delete;

  // NotShown for a missing key and for a stored number that names no status.
  OfferStatusType GetOfferStatus(OfferContentType offerContentType, const std::string& characterID, int index) const;
  void SetOfferStatus(OfferContentType offerContentType, const std::string& characterID, int index,
                      OfferStatusType statusType);

 private:
  static std::string SlotKey(OfferContentType offerContentType, const std::string& characterID, int index);

  IntStorage<std::string> _offerStatus;
};
