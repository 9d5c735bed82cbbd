/*
 * Checks the shop catalogue twice: first as text handed straight to ParseRemoteShopResponse, then
 * as a download made by RemoteShopLoader from a scripted server. The parser tests cover accepted
 * spellings, optional parts and the exact field path named when a catalogue is refused. The loader
 * tests record bus messages in the order they arrive, which shows that the store already holds the
 * items when the load request is heard. Failed downloads are then replayed against game time to
 * pin down the retry interval and the recovery once a good catalogue is served.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "protocol/RemoteShopJson.h"
#include "game/bank/RemoteShopLoader.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/StartupMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

// Mixes the accepted forms on purpose: enumerations appear as names and as numbers, rewards appear
// as a list, as null and not at all, and "price" and "currency" are fields the test expects to be
// ignored. The loader tests serve the same text, and its three items are the "3" in their expected
// events.
constexpr const char* kCatalogue = R"({
  "items": [
    {"id": "money_s", "slot_type": "Popular", "offer_type": 0, "bank_source_id": 9, "price": "0.99",
     "rewards": [{"type": "Money", "amount": 1000}]},
    {"id": "crystals_s", "slot_type": 2, "offer_type": "SmallOffer", "rewards": [{"type": 3, "amount": 50}]},
    {"id": "main", "offer_type": "MainOffer", "rewards": null}
  ],
  "conversion_offer": {"id": "welcome", "recovery_time": 1440,
                       "rewards": [{"type": "Crystals", "amount": 100}, {"type": "Energy", "amount": 20}]},
  "step_offer": {"recovery_time": 60, "steps": [{"id": "step_1", "rewards": [{"type": "Money", "amount": 500}]},
                                                 {"id": "step_2"}]},
  "currency": "USD"
})";

TEST(RemoteShopJsonTest, ReadsEnumerationsByNumberOrNameAndIgnoresOtherFields) {
  const RemoteShopResponseData shop = ParseRemoteShopResponse(kCatalogue);

  ASSERT_EQ(shop.items.size(), 3u);
  EXPECT_EQ(shop.items[0].id, "money_s");
  EXPECT_EQ(shop.items[0].slot_type, SlotType::Popular);
  // The first item writes offer_type as 0 and the second as "SmallOffer"; the number and the name
  // stand for the same member.
  EXPECT_EQ(shop.items[0].offer_type, BankOfferType::SmallOffer);
  EXPECT_EQ(shop.items[0].bank_source_id, 9);
  ASSERT_EQ(shop.items[0].rewards.size(), 1u);
  EXPECT_EQ(shop.items[0].rewards[0].type, ResourceType::Money);
  EXPECT_EQ(shop.items[0].rewards[0].amount, 1000);
  // Written as the number 2 in the catalogue, whereas the first item's slot is given by name.
  EXPECT_EQ(shop.items[1].slot_type, SlotType::Best);
  EXPECT_EQ(shop.items[1].rewards[0].type, ResourceType::Crystals);
  EXPECT_EQ(shop.items[2].offer_type, BankOfferType::MainOffer);
  // The "main" item has no slot_type, so this is the value a missing slot falls back to, not one
  // that was read.
  EXPECT_EQ(shop.items[2].slot_type, SlotType::Default);
  // A null reward list reads as an empty one, so code walking the rewards needs no separate case
  // for it.
  EXPECT_TRUE(shop.items[2].rewards.empty());

  // The offers are optional values; the fatal check stops the test before the lines below
  // dereference an empty one.
  ASSERT_TRUE(shop.conversion_offer);
  EXPECT_EQ(shop.conversion_offer->id, "welcome");
  EXPECT_EQ(shop.conversion_offer->recovery_time, 1440);
  ASSERT_EQ(shop.conversion_offer->rewards.size(), 2u);
  EXPECT_EQ(shop.conversion_offer->rewards[1].type, ResourceType::Energy);
  EXPECT_EQ(shop.conversion_offer->rewards[1].amount, 20);
  ASSERT_TRUE(shop.step_offer);
  EXPECT_EQ(shop.step_offer->recovery_time, 60);
  ASSERT_EQ(shop.step_offer->steps.size(), 2u);
  EXPECT_EQ(shop.step_offer->steps[0].rewards[0].amount, 500);
  // "step_2" leaves out its rewards altogether, which gives the same empty list as the explicit
  // null above.
  EXPECT_TRUE(shop.step_offer->steps[1].rewards.empty());
}

// Covers both ways an offer can be absent: conversion_offer is left out, step_offer is null. The
// item list is different: it may be empty, but leaving it out is refused, as the "NoItems" case
// shows.
TEST(RemoteShopJsonTest, OffersMayBeAbsent) {
  const RemoteShopResponseData shop = ParseRemoteShopResponse(R"({"items": [], "step_offer": null})");
  EXPECT_TRUE(shop.items.empty());
  EXPECT_FALSE(shop.conversion_offer);
  EXPECT_FALSE(shop.step_offer);
}

// A pack may give nothing of a resource; it may never take any away.
TEST(RemoteShopJsonTest, AnAmountOfZeroIsRead) {
  // Zero is the lowest amount accepted; the negative cases further down start at -1, so together
  // they fix the limit on both sides.
  const RemoteShopResponseData shop = ParseRemoteShopResponse(
      R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": 1, "amount": 0}]}],
          "conversion_offer": {"id": "w", "recovery_time": 60, "rewards": [{"type": 3, "amount": 0}]}})");
  EXPECT_EQ(shop.items[0].rewards[0].amount, 0);
  EXPECT_EQ(shop.conversion_offer->rewards[0].amount, 0);
}

// The name doubles as the suffix of the generated test's name, so it must be unique in the list
// and made of letters and digits.
struct BrokenCatalogue {
  const char* name;
  const char* text;
  const char* error;  // part of the message
};
// GoogleTest finds this function by argument type and uses it to print the parameter, so a failure
// shows the case name instead of raw pointers.
void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }

class RemoteShopJsonBrokenTest : public ::testing::TestWithParam<BrokenCatalogue> {};

TEST_P(RemoteShopJsonBrokenTest, IsRefusedNamingTheField) {
  try {
    ParseRemoteShopResponse(GetParam().text, "Catalogue.json");
    // Reached only when parsing returned normally. An exception of another type passes the handler
    // below and is reported by GoogleTest as a failure, so the refusal has to be a DataError.
    FAIL() << "accepted";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    // The source name passed to the parser must open the message, so a log line tells which
    // document was refused.
    EXPECT_TRUE(std::string(e.what()).starts_with("Catalogue.json: ")) << e.what();
  }
}

// Each expected text holds the full path where one applies, with indexes counted from 0: in
// "NegativeStepAmount" the second reward of the first step gives steps[0].rewards[1]. Its amount,
// -2147483648, is the smallest 32-bit integer, so it passes the range check and is refused for its
// sign. In "AmountBeyond32Bits", 3000000000 exceeds 2147483647 and is refused for its range
// instead.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, RemoteShopJsonBrokenTest,
    ::testing::Values(
        BrokenCatalogue{"NotJson", "<html>", "parse error"},
        BrokenCatalogue{"NotAnObject", "[]", "expected object"},
        BrokenCatalogue{"NoItems", R"({"error": "maintenance"})", "field 'items': missing"},
        BrokenCatalogue{"ItemsNotAList", R"({"items": {}})", "field 'items': expected array"},
        BrokenCatalogue{"ItemNotAnObject", R"({"items": [3]})", "'items[0]': expected object"},
        BrokenCatalogue{"UnknownResourceName",
                        R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": "Gold", "amount": 1}]}]})",
                        "field 'items[0].rewards[0].type': no member named \"Gold\""},
        BrokenCatalogue{"UnknownSlotNumber", R"({"items": [{"id": "a", "offer_type": 0, "slot_type": 7}]})",
                        "field 'items[0].slot_type': no member numbered 7"},
        BrokenCatalogue{"EnumOfWrongKind", R"({"items": [{"id": "a", "offer_type": true}]})",
                        "field 'items[0].offer_type': expected a number or a member name"},
        BrokenCatalogue{"FractionalAmount",
                        R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": 1, "amount": 1.5}]}]})",
                        "field 'items[0].rewards[0].amount': expected integer"},
        BrokenCatalogue{"AmountBeyond32Bits",
                        R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": 1, "amount": 3000000000}]}]})",
                        "field 'items[0].rewards[0].amount': value 3000000000 out of range"},
        BrokenCatalogue{"NegativeItemAmount",
                        R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": 1, "amount": -5}]}]})",
                        "field 'items[0].rewards[0].amount': below 0"},
        BrokenCatalogue{"NegativeWelcomeAmount",
                        R"({"items": [], "conversion_offer": {"id": "w", "recovery_time": 60,
                                                              "rewards": [{"type": 3, "amount": -1}]}})",
                        "field 'conversion_offer.rewards[0].amount': below 0"},
        BrokenCatalogue{"NegativeStepAmount",
                        R"({"items": [], "step_offer": {"recovery_time": 1, "steps": [
                              {"id": "s", "rewards": [{"type": 1, "amount": 10}, {"type": 2, "amount": -2147483648}]}]}})",
                        "field 'step_offer.steps[0].rewards[1].amount': below 0"},
        BrokenCatalogue{"MissingAmount", R"({"items": [{"id": "a", "offer_type": 0, "rewards": [{"type": 1}]}]})",
                        "field 'items[0].rewards[0].amount': missing"},
        BrokenCatalogue{"MissingItemId", R"({"items": [{"offer_type": 0}]})", "field 'items[0].id': missing"},
        BrokenCatalogue{"WelcomeWindowNotANumber",
                        R"({"items": [], "conversion_offer": {"id": "w", "recovery_time": "1h"}})",
                        "field 'conversion_offer.recovery_time': expected integer"},
        BrokenCatalogue{"StepWithoutId", R"({"items": [], "step_offer": {"recovery_time": 1, "steps": [{"id": "s"}, {}]}})",
                        "field 'step_offer.steps[1].id': missing"}),
    [](const auto& info) { return std::string(info.param.name); });

class RemoteShopLoaderTest : public LinkTest {
 protected:
  // Runs after the members are built, so the provider has subscribed before these handlers do. The
  // first handler writes down how many items the store holds at that moment:
  // "RemoteShopLoadRequest 3" means the catalogue was already in place, while a 0 would mean the
  // listeners were told too early.
  RemoteShopLoaderTest() {
    _subscriptions += bus.Subscribe<RemoteShopLoadRequest>([this](const RemoteShopLoadRequest&) {
      events.push_back("RemoteShopLoadRequest " + std::to_string(provider.GetShopData().items.size()));
    });
    _subscriptions += bus.Subscribe<ShopItemsLoadedRequest>(
        [this](const ShopItemsLoadedRequest&) { events.push_back("ShopItemsLoadedRequest"); });
  }

  // Counts the requests the server received, whatever it answered, so failed attempts are
  // included.
  int Downloads() const { return server.Count("GET", "/v1/shop"); }

  LoadedDataProvider provider{bus};  // subscribed first, so it holds the catalogue when the others hear of it
  RemoteShopLoader shopLoader{bus, loop, http, address};
  std::vector<std::string> events;

 private:
  // Declared last and so destroyed first: the handlers use events and provider, which must still
  // exist while a subscription is active.
  engine::DisposableBag _subscriptions;
};

TEST_F(RemoteShopLoaderTest, HandsTheCatalogueToTheStoreThenTellsTheLoading) {
  server.Reply("GET", "/v1/shop", {200, kCatalogue});
  shopLoader.Start();
  Settle();

  EXPECT_EQ(events, (std::vector<std::string>{"RemoteShopLoadRequest 3", "ShopItemsLoadedRequest"}));
  EXPECT_TRUE(log.Contains("Получены данные магазина:"));
  EXPECT_EQ(provider.GetShopData().items[1].id, "crystals_s");
  // Ten seconds would hold several two-second retries, so a count still at one shows that a
  // success ends the downloading.
  loop.Advance(10);
  EXPECT_EQ(Downloads(), 1);
}

struct FailedDownload {
  const char* name;
  ScriptedReply reply;
  const char* error;  // what follows "Ошибка загрузки данных: "
};
void PrintTo(const FailedDownload& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because the fixture already derives from the GoogleTest base class;
// TestWithParam would bring in that base a second time.
class RemoteShopLoaderRetryTest : public RemoteShopLoaderTest, public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(RemoteShopLoaderRetryTest, IsLoggedAndTriedAgainEveryTwoSeconds) {
  server.Reply("GET", "/v1/shop", GetParam().reply);
  shopLoader.Start();
  Settle();
  EXPECT_TRUE(log.Contains(std::string("Error: Ошибка загрузки данных: ") + GetParam().error));
  EXPECT_TRUE(events.empty());

  // The checks fall just before a retry is due. With retries at about 2, 4 and 6 seconds after the
  // failure, 1.8 seconds shows one download, 3.8 shows two and 5.8 shows three. A shorter or
  // longer interval would upset one of these counts.
  loop.Advance(1.8);
  EXPECT_EQ(Downloads(), 1);
  loop.Advance(2.0);
  EXPECT_EQ(Downloads(), 2);
  loop.Advance(2.0);
  EXPECT_EQ(Downloads(), 3);
  EXPECT_TRUE(events.empty());

  // Replaces the failing script before the fourth attempt, which falls inside the next 2.3 seconds
  // and is the first to publish any events.
  server.Reply("GET", "/v1/shop", {200, kCatalogue});
  loop.Advance(2.3);
  EXPECT_EQ(events, (std::vector<std::string>{"RemoteShopLoadRequest 3", "ShopItemsLoadedRequest"}));
}

// Only the first case fails at the HTTP level. The other two arrive with status 200 and fail in
// parsing, so they show that an unreadable catalogue is logged and retried just like a refused
// request.
INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteShopLoaderRetryTest,
    ::testing::Values(FailedDownload{"ErrorStatus", {503, R"({"error": "busy"})"}, "HTTP/1.1 503 Service Unavailable"},
                      FailedDownload{"NotJson", {200, "<html>"}, "shop catalogue: parse error"},
                      FailedDownload{"NotACatalogue", {200, R"({"error": "maintenance"})"},
                                     "shop catalogue: field 'items': missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
