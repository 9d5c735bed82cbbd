// The claims as the bank and the offer views make them: each reward of a bank item, a chain step
// or the welcome offer goes into the wallet, then the claim is announced; a claim with nothing in
// it changes nothing and tells no one.
#include "game/bank/RewardClaimController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include "tests/game/bank/BankFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kMax = std::numeric_limits<int>::max();

class RewardClaimControllerTest : public BankFixture {};

TEST_F(RewardClaimControllerTest, ABankItemWithTwoRewardsRaisesBothAndIsConfirmedOnceWithItsNumbers) {
  SetWallet(ResourceType::Money, 10);
  ShopItem item{.id = "grand_pack", .bank_source_id = 2, .bank_item_id = 4, .offer_type = BankOfferType::MainOffer};
  item.rewards = {{ResourceType::Money, 1000}, {ResourceType::Crystals, 50}};

  bus.Publish(BankRewardRequest{item});

  EXPECT_EQ(Wallet(ResourceType::Money), 1010);
  EXPECT_EQ(Wallet(ResourceType::Crystals), 50);
  EXPECT_THAT(messages.Take(), ElementsAre("BankReward grand_pack", "Earned Money 1000", "Earned Crystals 50",
                                           "Analytic BankConfirm source 2 item 4"));
}

// Analytics hears of a chain step from its claim request itself, so the claim confirms nothing:
// one claim, one "offer_confirm".
TEST_F(RewardClaimControllerTest, AChainStepIsGrantedThenRecordedAndPlayedWithoutAConfirmOfItsOwn) {
  bus.Publish(FreeLabelRewardRequest{{.id = "chain_step_4", .rewards = {{ResourceType::Money, 30000},
                                                                        {ResourceType::Energy, 50}}}});

  EXPECT_EQ(Wallet(ResourceType::Money), 30000);
  EXPECT_EQ(Wallet(ResourceType::Energy), 50);
  EXPECT_THAT(messages.Take(), ElementsAre("Earned Money 30000", "Earned Energy 50", "BuyOffer ChainOffer",
                                           "ShowOfferAnimation ChainOffer"));
}

TEST_F(RewardClaimControllerTest, TheWelcomeOfferIsGrantedThenRecordedConfirmedAndPlayed) {
  bus.Publish(WelcomeOfferRewardRequest{
      {.id = "welcome_offer", .recovery_time = 1440, .rewards = {{ResourceType::Crystals, 100}}}});

  EXPECT_EQ(Wallet(ResourceType::Crystals), 100);
  EXPECT_THAT(messages.Take(), ElementsAre("Earned Crystals 100", "BuyOffer WelcomeOffer",
                                           "Analytic OfferConfirm welcome_offer", "ShowOfferAnimation WelcomeOffer"));
}

// Nothing granted, nothing recorded: the offer stays where it was and analytics hears of no claim.
TEST_F(RewardClaimControllerTest, AClaimWithNoRewardsChangesNothingAndTellsNoOne) {
  SetWallet(ResourceType::Money, 10);
  int saves = 0;
  const engine::Subscription counting = bus.Subscribe<StorageRequest>([&](const StorageRequest&) { ++saves; });

  claims.GetBankdReward(ShopItem{.id = "empty", .bank_item_id = 1});
  bus.Publish(FreeLabelRewardRequest{{.id = "empty_step", .rewards = {}}});
  bus.Publish(WelcomeOfferRewardRequest{{.id = "empty_welcome", .recovery_time = 60, .rewards = {}}});

  EXPECT_THAT(messages.Take(), IsEmpty());
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Wallet(ResourceType::Money), 10);
}

// A grant near the top of the int range stops there instead of wrapping the amount around.
TEST_F(RewardClaimControllerTest, AGrantBeyondTheLargestAmountStopsThere) {
  SetWallet(ResourceType::Money, kMax - 10);
  SetWallet(ResourceType::Crystals, kMax - 1);
  SetWallet(ResourceType::Energy, kMax);

  ShopItem item{.id = "money_pack_large"};
  item.rewards = {{ResourceType::Money, 50000}};
  bus.Publish(BankRewardRequest{item});
  bus.Publish(FreeLabelRewardRequest{{.id = "step", .rewards = {{ResourceType::Crystals, kMax}}}});
  bus.Publish(WelcomeOfferRewardRequest{{.id = "welcome", .recovery_time = 60, .rewards = {{ResourceType::Energy, 1}}}});

  EXPECT_EQ(Wallet(ResourceType::Money), kMax);
  EXPECT_EQ(Wallet(ResourceType::Crystals), kMax);
  EXPECT_EQ(Wallet(ResourceType::Energy), kMax);
  // What was earned is what the wallet took; a full one took nothing.
  EXPECT_THAT(messages.Take(),
              ElementsAre("BankReward money_pack_large", "Earned Money 10", "Analytic BankConfirm source 0 item 0",
                          "Earned Crystals 1", "BuyOffer ChainOffer", "ShowOfferAnimation ChainOffer", "BuyOffer WelcomeOffer", "Analytic OfferConfirm welcome",
                          "ShowOfferAnimation WelcomeOffer"));
}

}  // namespace
