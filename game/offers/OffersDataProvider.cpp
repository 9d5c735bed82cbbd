/*
 * Keeps one integer per offer slot in a keyed store; reads and writes both build the key in
 * SlotKey, so the same type, character and index lead back to the same entry.
 */
#include "game/offers/OffersDataProvider.h"

OffersDataProvider::OffersDataProvider(engine::Bus& bus) : _offerStatus(bus, "") {}

OfferStatusType OffersDataProvider::GetOfferStatus(OfferContentType offerContentType, const std::string& characterID,
                                                   int index) const {
  const auto status = static_cast<OfferStatusType>(_offerStatus.Get(SlotKey(offerContentType, characterID, index)));
  // The cast accepts any number, so the name serves as the check: an empty one means no known
  // status.
  return ToString(status).empty() ? OfferStatusType::NotShown : status;
}

void OffersDataProvider::SetOfferStatus(OfferContentType offerContentType, const std::string& characterID, int index,
                                        OfferStatusType statusType) {
  _offerStatus.Set(SlotKey(offerContentType, characterID, index), static_cast<int>(statusType));
}

std::string OffersDataProvider::SlotKey(OfferContentType offerContentType, const std::string& characterID, int index) {
  return std::string(ToString(offerContentType)) + "_" + characterID + "_" + std::to_string(index);
}
