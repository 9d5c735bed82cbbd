#pragma once
// Bus messages of the offers.

#include "protocol/ChainOfferData.h"
#include "game/offers/OfferContentType.h"
#include "protocol/WelcomeOfferData.h"

// The main room was entered for the first time in this run with no tutorial step pending.
struct FirstShowOfferMessage {};

// Builds the view of that offer.
struct OfferContentRequest {
  OfferContentType offerContentType = OfferContentType::None;
};

// That offer ended.
struct DisableOfferRequest {
  OfferContentType offerContentType = OfferContentType::None;
};

// An offer view was closed.
struct OfferBackButtomMessage {};

// An offer or chain step was claimed.
struct BuyOfferMessage {
  OfferContentType offerContentType = OfferContentType::None;
};

// Plays the claim animation.
struct ShowOfferAnimationReward {
  OfferContentType offerContentType = OfferContentType::None;
};

// Claims the chain step offerData.
struct FreeLabelRewardRequest {
  ChainOfferRewardData offerData{};
};

// Claims the welcome offer.
struct WelcomeOfferRewardRequest {
  WelcomeOfferData offerData{};
};
