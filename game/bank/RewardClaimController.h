#pragma once
// Grants what the player claims: a bank item (BankRewardRequest), a step of the chain offer
// (FreeLabelRewardRequest) or the welcome offer (WelcomeOfferRewardRequest). Every reward goes
// into the wallet through its saturating add, counted for achievements; then the claim is
// announced: BankConfirm for a bank item; BuyOfferMessage, OfferConfirm and
// ShowOfferAnimationReward for the welcome offer; BuyOfferMessage and ShowOfferAnimationReward for a
// chain step, whose analytics event comes from its claim request. A claim with no rewards grants
// nothing and announces nothing.
//
// Made once for the whole run. Whether an offer is still open is for the offers controller and
// the offer views to know: they only let a live offer be claimed.

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/core/UserData.h"
#include "game/offers/OfferContentType.h"
#include "protocol/ChainOfferData.h"
#include "protocol/OfferRewardData.h"
#include "protocol/ShopItem.h"

class RewardClaimController {
 public:
  RewardClaimController(UserData& userData, engine::Bus& bus);
  RewardClaimController(const RewardClaimController&) = delete;
  RewardClaimController& operator=(const RewardClaimController&) = delete;

  void GetBankdReward(const ShopItem& shopItem);
  void OnFreeLabelReward(const ChainOfferRewardData& offerData);
  // `offerId` names the offer (or the chain step) for analytics.
  void GetOfferReward(OfferContentType type, const std::vector<OfferRewardData>& rewards, const std::string& offerId);

 private:
  template <class Reward>
  void Grant(const std::vector<Reward>& rewards);

  UserData& _userData;
  engine::Bus& _bus;
  engine::DisposableBag _subscriptions;
};
