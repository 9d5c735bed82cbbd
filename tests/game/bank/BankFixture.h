/*
 * Turns the traffic on one bus into text lines that bank tests can compare, and sets up the wallet
 * and the claim controller that cause much of it. A test publishes a message or taps a button, the
 * objects sharing the bus react, and the log adds a line for each message of the types it listens
 * to. Tests take the lines to check what was sent and in which order, and read the wallet
 * separately to check the amounts.
 */
#pragma once
// Shared fixture of the bank tests: a fresh save with the wallet, the claim controller as the
// run has it, and a line per message a claim or the bank sends, in publish order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/bank/BankMessages.h"
#include "game/bank/RewardClaimController.h"
#include "game/core/CoreMessages.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/ProcessState.h"

class BankMessageLog {
 public:
  explicit BankMessageLog(engine::Bus& bus) {
    Line<ResourceEarnedMessage>(bus, [](const auto& m) { return "Earned " + Name(m.type) + " " + std::to_string(m.count); });
    Line<BankRewardRequest>(bus, [](const auto& m) { return "BankReward " + m.shopItem.id; });
    Line<BuyOfferMessage>(bus, [](const auto& m) { return "BuyOffer " + Name(m.offerContentType); });
    Line<ShowOfferAnimationReward>(bus, [](const auto& m) { return "ShowOfferAnimation " + Name(m.offerContentType); });
    Line<AnalyticEventMessage>(bus, [](const auto& m) {
      std::string line = "Analytic " + Name(m.analyticEventType);
      // Only two kinds carry details: a bank confirmation gives "Analytic BankConfirm source 2
      // item 2", an offer confirmation adds its offer id, and other kinds show just their name.
      if (m.analyticEventType == AnalyticEventType::BankConfirm) {
        line += " source " + std::to_string(m.bank_source_id) + " item " + std::to_string(m.bank_item_id);
      }
      return m.analyticEventType == AnalyticEventType::OfferConfirm ? line + " " + m.offer_id : line;
    });
    Line<ChangeScreenMessage>(
        bus, [](const auto& m) { return "Screen " + Name(m.screenId) + (m.enabled ? " on" : " off"); });
  }

  // Hands over the lines and leaves the log empty, so a call before the tested action discards
  // what the setup sent.
  std::vector<std::string> Take() { return std::exchange(_lines, {}); }

 private:
  template <class E>
  static std::string Name(E value) {
    return std::string(ToString(value));
  }

  template <class T, class Describe>
  void Line(engine::Bus& bus, Describe describe) {
    // The handler keeps a pointer to this log, so the log must stay where it was built while
    // subscribed.
    _subscriptions += bus.Subscribe<T>([this, describe](const T& m) { _lines.push_back(describe(m)); });
  }

  std::vector<std::string> _lines;
  engine::DisposableBag _subscriptions;
};

class BankFixture : public ::testing::Test {
 protected:
  // This state is static and outlives a test, so it is reset on both sides.
  BankFixture() { ProcessState::Reset(); }
  ~BankFixture() override { ProcessState::Reset(); }

  int Wallet(ResourceType type) const { return userData.Resources.Get(type, false); }
  // Writes into the current record directly, without going through UserData.
  void SetWallet(ResourceType type, int amount) { UserStaticStorage::Current()->resourcesValues[type] = amount; }

  engine::Bus bus;
  BankMessageLog messages{bus};  // first, so that a request is logged before what it causes
  UserData userData{bus, ResourcesSettings{}};
  RewardClaimController claims{userData, bus};
};
