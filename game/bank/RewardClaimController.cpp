/*
 * Listens on the bus for three kinds of claim and pays each into the wallet through Grant. Each
 * handler follows the same path: leave if there are no rewards, grant, then publish what the other
 * parts of the game need to know. The wallet is filled before anything is published, so a
 * subscriber that reads the balance finds the reward already there.
 */
#include "game/bank/RewardClaimController.h"

#include "game/core/AnalyticEventMessage.h"
#include "game/bank/BankMessages.h"
#include "game/offers/OfferMessages.h"

RewardClaimController::RewardClaimController(UserData& userData, engine::Bus& bus) : _userData(userData), _bus(bus) {
  _subscriptions += _bus.Subscribe<BankRewardRequest>([this](const BankRewardRequest& m) { GetBankdReward(m.shopItem); });
  _subscriptions +=
      _bus.Subscribe<FreeLabelRewardRequest>([this](const FreeLabelRewardRequest& m) { OnFreeLabelReward(m.offerData); });
  _subscriptions += _bus.Subscribe<WelcomeOfferRewardRequest>([this](const WelcomeOfferRewardRequest& m) {
    GetOfferReward(OfferContentType::WelcomeOffer, m.offerData.rewards, m.offerData.id);
  });
}

// A template so that reward lists of different types can share it; a type needs only `type` and
// `amount`.
template <class Reward>
void RewardClaimController::Grant(const std::vector<Reward>& rewards) {
  for (const Reward& reward : rewards) _userData.Resources.Add(reward.type, true, reward.amount);
}

// No earlier claim is remembered, so a pack pays out on each request.
void RewardClaimController::GetBankdReward(const ShopItem& shopItem) {
  if (shopItem.rewards.empty()) return;
  Grant(shopItem.rewards);
  AnalyticEventMessage confirm{.analyticEventType = AnalyticEventType::BankConfirm};
  // Both ids are taken from the item as it arrives, so the sender of BankRewardRequest has to set
  // them beforehand.
  confirm.bank_source_id = shopItem.bank_source_id;
  confirm.bank_item_id = shopItem.bank_item_id;
  _bus.Publish(confirm);
}

// Analytics takes the chain step's claim from FreeLabelRewardRequest itself: no OfferConfirm here.
void RewardClaimController::OnFreeLabelReward(const ChainOfferRewardData& offerData) {
  if (offerData.rewards.empty()) return;
  Grant(offerData.rewards);
  _bus.Publish(BuyOfferMessage{OfferContentType::ChainOffer});
  _bus.Publish(ShowOfferAnimationReward{OfferContentType::ChainOffer});
}

// `type` goes into both offer messages, while `offerId` is used for analytics alone.
void RewardClaimController::GetOfferReward(OfferContentType type, const std::vector<OfferRewardData>& rewards,
                                           const std::string& offerId) {
  if (rewards.empty()) return;
  Grant(rewards);
  _bus.Publish(BuyOfferMessage{type});
  AnalyticEventMessage confirm{.analyticEventType = AnalyticEventType::OfferConfirm};
  confirm.offer_id = offerId;
  _bus.Publish(confirm);
  _bus.Publish(ShowOfferAnimationReward{type});
}
