/*
 * Pins down the rules of the resource wallet kept in the current save, from the single write up to
 * the services built on it. A write stores the new amount, then publishes what was earned or
 * wasted, the change and a request to store the save; the shared fixture records these messages so
 * that tests can compare the exact sequence. Tests often fill the save's map directly, which
 * publishes nothing, and then act through the services. Starting amounts come in only when the
 * load message is published, so a service that seeds them has to exist before that.
 */
#include "game/core/Resources.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/di/Registry.h"
#include "game/core/ResourceDataProvider.h"
#include "game/core/ResourceManager.h"
#include "game/core/UserData.h"
#include "tests/game/core/CoreStateTest.h"

namespace {

using Wallet = std::map<ResourceType, int32_t>;
using Messages = std::vector<std::string>;

// Parsing is exact: names are case-sensitive and a number is not taken as a name. A value outside
// the enumeration gives empty text.
TEST(ResourceTypeTest, MemberNamesRoundTrip) {
  for (const auto type : {ResourceType::Default, ResourceType::Money, ResourceType::Energy, ResourceType::Crystals,
                          ResourceType::Jackpot, ResourceType::EventValue}) {
    EXPECT_EQ(EnumFromName<ResourceType>(ToString(type)), type) << ToString(type);
  }
  // The round trip would also pass if both directions shared a misspelling, so one name is checked
  // literally.
  EXPECT_EQ(ToString(ResourceType::Crystals), "Crystals");
  EXPECT_EQ(EnumFromName<ResourceType>("money"), std::nullopt);
  EXPECT_EQ(EnumFromName<ResourceType>("1"), std::nullopt);
  EXPECT_EQ(ToString(static_cast<ResourceType>(42)), "");
}

// One call of Set: the wallet before it, its arguments, and the complete list of messages in
// order, so an extra message fails the case just as a missing one does.
struct WalletWrite {
  std::string name;
  std::optional<int> old;  // none: no entry before the write
  ResourceType type;
  // When false, the Earned or Wasted message is left out; Changed and StorageRequest still go out.
  bool sendAchievementMessage;
  int value;
  Messages expected;
};

void PrintTo(const WalletWrite& write, std::ostream* out) { *out << write.name; }

class WalletWriteTest : public CoreStateTestWithParam<WalletWrite> {};

TEST_P(WalletWriteTest, StoresThenAnnouncesInOrder) {
  const auto& write = GetParam();
  // Written straight into the map, so the recorder is still empty when Set runs.
  if (write.old) Save().resourcesValues[write.type] = *write.old;
  Resources resources{bus};

  resources.Set(write.type, write.sendAchievementMessage, write.value);

  EXPECT_EQ(recorder.Messages(), write.expected);
  // The lookup throws when the entry is missing, so the case that writes zero to an empty wallet
  // also proves that an entry is created.
  EXPECT_EQ(Save().resourcesValues.at(write.type), write.value);
  EXPECT_EQ(resources.Get(write.type, true), write.value);
}

// The count is the distance between the old and new amounts, with a missing entry taken as 0: 10
// to 25 earns 15, and 10 to -5 wastes 15. A distance of 0 publishes no count, yet Changed and
// StorageRequest still follow. From INT_MIN to INT_MAX the distance is 4294967295, too large for
// an int, so the count stops at INT_MAX while the stored amount stays exact. A drop is reported as
// a positive count too.
INSTANTIATE_TEST_SUITE_P(
    Writes, WalletWriteTest,
    ::testing::Values(
        WalletWrite{"Raise", 10, ResourceType::Money, true, 25,
                    {"Earned Money 15", "Changed 25 Money", "StorageRequest"}},
        WalletWrite{"Lower", 30, ResourceType::Crystals, true, 20,
                    {"Wasted Crystals 10", "Changed 20 Crystals", "StorageRequest"}},
        WalletWrite{"RaiseUncounted", 10, ResourceType::Money, false, 25, {"Changed 25 Money", "StorageRequest"}},
        WalletWrite{"LowerUncounted", 30, ResourceType::Crystals, false, 20,
                    {"Changed 20 Crystals", "StorageRequest"}},
        WalletWrite{"Unchanged", 25, ResourceType::Money, true, 25, {"Changed 25 Money", "StorageRequest"}},
        WalletWrite{"RaiseByOne", 4, ResourceType::Energy, true, 5,
                    {"Earned Energy 1", "Changed 5 Energy", "StorageRequest"}},
        WalletWrite{"FirstEntry", std::nullopt, ResourceType::Jackpot, true, 3,
                    {"Earned Jackpot 3", "Changed 3 Jackpot", "StorageRequest"}},
        WalletWrite{"FirstEntryOfZero", std::nullopt, ResourceType::Money, true, 0,
                    {"Changed 0 Money", "StorageRequest"}},
        WalletWrite{"BelowZeroIsStoredAsGiven", 10, ResourceType::Money, true, -5,
                    {"Wasted Money 15", "Changed -5 Money", "StorageRequest"}},
        WalletWrite{"HugeRaiseSaturatesTheCount", INT_MIN, ResourceType::Money, true, INT_MAX,
                    {"Earned Money " + std::to_string(INT_MAX), "Changed " + std::to_string(INT_MAX) + " Money",
                     "StorageRequest"}},
        WalletWrite{"HugeDropSaturatesTheCount", INT_MAX, ResourceType::Money, true, INT_MIN,
                    {"Wasted Money " + std::to_string(INT_MAX), "Changed " + std::to_string(INT_MIN) + " Money",
                     "StorageRequest"}}),
    [](const auto& info) { return info.param.name; });

class WalletTest : public CoreStateTest {};

// A read must not insert a zero entry: the seeding below treats an entry of 0 as present, so a
// mere read would cost a new player the starting amount.
TEST_F(WalletTest, ReadOfAnUnwrittenTypeIsZeroAndCreatesNothing) {
  Resources resources{bus};
  EXPECT_EQ(resources.Get(ResourceType::Crystals, false), 0);
  EXPECT_EQ(resources.Get(ResourceType::Crystals, true), 0);
  EXPECT_TRUE(Save().resourcesValues.empty());
  EXPECT_TRUE(recorder.Messages().empty());
}

// Handlers may read the wallet: by the time anyone hears of the write, it is stored.
TEST_F(WalletTest, SubscribersSeeTheNewAmount) {
  Resources resources{bus};
  Save().resourcesValues[ResourceType::Money] = 10;
  std::vector<int> seen;
  // The generic parameter lets one reader serve all three message types.
  const auto read = [&](const auto&) { seen.push_back(resources.Get(ResourceType::Money, false)); };
  engine::DisposableBag bag;
  bag += bus.Subscribe<ResourceEarnedMessage>(read);
  bag += bus.Subscribe<ResourceChanged>(read);
  bag += bus.Subscribe<StorageRequest>(read);

  resources.Set(ResourceType::Money, true, 25);

  // One reading per message; a 10 among them would mean that message went out before the amount
  // was stored.
  EXPECT_EQ(seen, (std::vector<int>{25, 25, 25}));
}

// The same Resources object is used across the replacement of the save, so it has to look up the
// current record on each call instead of keeping the first one.
TEST_F(WalletTest, WritesGoToTheCurrentRecord) {
  Resources resources{bus};
  resources.Set(ResourceType::Money, false, 10);
  // Keeps hold of the replaced record, to show that the later write of 3 leaves its 10 alone.
  const auto earlier = UserStaticStorage::Current();
  ResetSave();

  EXPECT_EQ(resources.Get(ResourceType::Money, false), 0);
  resources.Set(ResourceType::Money, false, 3);
  EXPECT_EQ(earlier->resourcesValues.at(ResourceType::Money), 10);
  EXPECT_EQ(Save().resourcesValues.at(ResourceType::Money), 3);
}

struct Grant {
  int stored;
  int amount;
  int expected;
};

class SaturatingGrantTest : public CoreStateTestWithParam<Grant> {};

// A grant or a price beyond the int range stops at its end instead of wrapping around.
TEST_P(SaturatingGrantTest, AddsInSixtyFourBitsAndClamps) {
  Resources resources{bus};
  Save().resourcesValues[ResourceType::Money] = GetParam().stored;
  resources.Add(ResourceType::Money, false, GetParam().amount);
  EXPECT_EQ(resources.Get(ResourceType::Money, false), GetParam().expected);
}

// Only the final sum is clamped, and there is no floor at zero: 100 - 150 gives -50. INT_MAX - 1 +
// 5 passes the end by 4 and stops at INT_MAX, while INT_MAX + INT_MIN is -1, which fits and must
// come out unchanged.
INSTANTIATE_TEST_SUITE_P(Sums, SaturatingGrantTest,
                         ::testing::Values(Grant{100, 50, 150}, Grant{100, -150, -50}, Grant{INT_MAX - 1, 5, INT_MAX},
                                           Grant{INT_MAX, INT_MAX, INT_MAX}, Grant{INT_MIN + 1, -5, INT_MIN},
                                           Grant{INT_MAX, INT_MIN, -1}));

TEST_F(WalletTest, AGrantIsACountedWrite) {
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager manager{userData, bus};
  // Set after both services are built, so the result of 12 shows that Add starts from the amount
  // in the save at the time of the call.
  Save().resourcesValues[ResourceType::Crystals] = 7;
  manager.Add(ResourceType::Crystals, 5);
  EXPECT_EQ(Save().resourcesValues.at(ResourceType::Crystals), 12);
  EXPECT_EQ(recorder.Messages(), (Messages{"Earned Crystals 5", "Changed 12 Crystals", "StorageRequest"}));
}

struct Seeding {
  std::string name;
  Wallet before;
  Wallet after;
};

void PrintTo(const Seeding& seeding, std::ostream* out) { *out << seeding.name; }

class UserDataSeedingTest : public CoreStateTestWithParam<Seeding> {
 protected:
  // Dollars is the setting for the Money entry; the other two share their names with the resource
  // types.
  const ResourcesSettings settings{.Dollars = 100, .Energy = 20, .Crystals = 5};
};

TEST_P(UserDataSeedingTest, LoadSavesAddsOnlyMissingStartingAmountsSilently) {
  Save().resourcesValues = GetParam().before;
  // Not called directly in this test, but it must stay alive: it is what answers the load message
  // published below.
  UserData userData{bus, settings};
  EXPECT_EQ(Save().resourcesValues, GetParam().before) << "seeded before the save was loaded";

  bus.Publish(LoadSavesReques{});

  EXPECT_EQ(Save().resourcesValues, GetParam().after);
  // Seeding does not go through the announcing write: no Earned, no Changed and no request to
  // store.
  EXPECT_TRUE(recorder.Messages().empty());
}

// What counts is whether an entry exists, not its amount: Money at 0 stays 0, so a player who has
// spent everything is not refilled, while a missing Energy becomes 20. Jackpot has no starting
// amount and passes through untouched.
INSTANTIATE_TEST_SUITE_P(
    Saves, UserDataSeedingTest,
    ::testing::Values(
        Seeding{"NewPlayer",
                {},
                {{ResourceType::Money, 100}, {ResourceType::Energy, 20}, {ResourceType::Crystals, 5}}},
        Seeding{"ZeroMoneyIsKept",
                {{ResourceType::Money, 0}},
                {{ResourceType::Money, 0}, {ResourceType::Energy, 20}, {ResourceType::Crystals, 5}}},
        Seeding{"ReturningPlayer",
                {{ResourceType::Money, 7}, {ResourceType::Energy, 0}, {ResourceType::Crystals, 900}},
                {{ResourceType::Money, 7}, {ResourceType::Energy, 0}, {ResourceType::Crystals, 900}}},
        Seeding{"OtherEntriesStay",
                {{ResourceType::Jackpot, 2}},
                {{ResourceType::Money, 100}, {ResourceType::Energy, 20}, {ResourceType::Crystals, 5},
                 {ResourceType::Jackpot, 2}}}),
    [](const auto& info) { return info.param.name; });

// The price itself is enough: with 5 crystals, 5 passes and 6 does not. A type without an entry
// counts as 0, so it can pay a price of 0 but not 1.
TEST_F(WalletTest, CheckIsTrueFromThePriceUp) {
  UserData userData{bus, ResourcesSettings{}};
  Save().resourcesValues[ResourceType::Crystals] = 5;

  EXPECT_TRUE(userData.Check(ResourceType::Crystals, 5));
  EXPECT_TRUE(userData.Check(ResourceType::Crystals, 4));
  EXPECT_FALSE(userData.Check(ResourceType::Crystals, 6));
  EXPECT_TRUE(userData.Check(ResourceType::Money, 0));
  EXPECT_FALSE(userData.Check(ResourceType::Money, 1));

  // Lowered behind the service's back, to show that Check reads the save each time and remembers
  // no earlier answer.
  Save().resourcesValues[ResourceType::Crystals] = 4;
  EXPECT_FALSE(userData.Check(ResourceType::Crystals, 5));
  EXPECT_TRUE(recorder.Messages().empty());
}

// Ties a named getter and setter of ResourceManager to the wallet entry they must use. The member
// function pointers fit these std::function types because the manager is passed as the first
// argument.
struct Currency {
  std::string name;
  ResourceType type;
  std::function<int(const ResourceManager&)> get;
  std::function<void(ResourceManager&, int)> set;
};

void PrintTo(const Currency& currency, std::ostream* out) { *out << currency.name; }

class ResourceManagerCurrencyTest : public CoreStateTestWithParam<Currency> {};

TEST_P(ResourceManagerCurrencyTest, ReadsTheWalletAndWritesCounted) {
  const auto& currency = GetParam();
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager manager{userData, bus};
  Save().resourcesValues[currency.type] = 10;

  EXPECT_EQ(currency.get(manager), 10);
  // Reading publishes nothing, which also means that the messages compared below come from the
  // setter alone.
  EXPECT_TRUE(recorder.Messages().empty());

  currency.set(manager, 4);
  const std::string name(ToString(currency.type));
  EXPECT_EQ(recorder.Messages(), (Messages{"Wasted " + name + " 6", "Changed 4 " + name, "StorageRequest"}));
  EXPECT_EQ(Save().resourcesValues.at(currency.type), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Currencies, ResourceManagerCurrencyTest,
    ::testing::Values(Currency{"Dollars", ResourceType::Money, &ResourceManager::Dollars, &ResourceManager::SetDollars},
                      Currency{"Crystals", ResourceType::Crystals, &ResourceManager::Crystals,
                               &ResourceManager::SetCrystals},
                      Currency{"Energy", ResourceType::Energy, &ResourceManager::Energy, &ResourceManager::SetEnergy}),
    [](const auto& info) { return info.param.name; });

// The two event values are stored under their own text keys, and an unwritten one reads as 0. Each
// setter publishes just a StorageRequest, with no Earned, Wasted or Changed.
TEST_F(WalletTest, EventCountersLiveInTheSaveOutsideTheWallet) {
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager manager{userData, bus};
  EXPECT_EQ(manager.EventValue(), 0.0f);
  EXPECT_EQ(manager.MaxEventIndex(), 0);

  manager.SetEventValue(12.5f);
  manager.SetMaxEventIndex(3);

  EXPECT_EQ(manager.EventValue(), 12.5f);
  EXPECT_EQ(manager.MaxEventIndex(), 3);
  // The whole map is compared, so the exact key matters: under a renamed key, a value stored under
  // the old one would no longer be found.
  EXPECT_EQ(Save().floatValues, (std::map<std::string, float>{{"_current_event_value_", 12.5f}}));
  EXPECT_EQ(Save().intValues, (std::map<std::string, int32_t>{{"_max_event_value_", 3}}));
  EXPECT_TRUE(Save().resourcesValues.empty());
  EXPECT_EQ(recorder.Messages(), (Messages{"StorageRequest", "StorageRequest"}));
}

// Money is listed twice on purpose: the lookup returns the earlier record, and "Second" is never
// reached.
TEST(ResourceDataProviderTest, GivesTheFirstRecordOfTheType) {
  const ResourceDataProvider provider{{
      {ResourceType::Money, engine::Sprite{"Art/Icons/Money.svg"}, "Dollars"},
      {ResourceType::Crystals, engine::Sprite{"Art/Icons/Crystals.svg"}, "Crystals"},
      {ResourceType::Money, engine::Sprite{"Art/Icons/Other.svg"}, "Second"},
  }};

  EXPECT_EQ(provider.GetResourceData(ResourceType::Money).name, "Dollars");
  EXPECT_EQ(provider.GetResourceData(ResourceType::Crystals).icon.path, "Art/Icons/Crystals.svg");
}

TEST(ResourceDataProviderTest, AnUnconfiguredTypeFailsLoudlyNamingIt) {
  const ResourceDataProvider provider{{{ResourceType::Money, engine::Sprite{"Art/Icons/Money.svg"}, "Dollars"}}};
  // Caught by hand because the message text is checked as well as the type: it has to name the
  // resource that has no record. FAIL is reached only if the call returns normally.
  try {
    provider.GetResourceData(ResourceType::Jackpot);
    FAIL() << "expected engine::DataError";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("Jackpot"), std::string::npos) << error.what();
  }
}

// The composition builds these services from their constructors alone.
TEST_F(WalletTest, RegistryBuildsTheWalletServices) {
  engine::Registry registry;
  // The fixture keeps ownership of the bus; the services have to share this very one for the load
  // message published below to reach UserData.
  registry.BindExternal(bus);
  registry.Bind(ResourcesSettings{.Dollars = 100, .Energy = 20, .Crystals = 5});
  registry.Bind(std::vector<ResourceData>{{ResourceType::Money, engine::Sprite{"Art/Icons/Money.svg"}, "Dollars"}});
  // Added before ResourceManager, whose constructor needs it.
  registry.Add<UserData>();
  auto& manager = registry.Add<ResourceManager>();
  auto& provider = registry.Add<ResourceDataProvider>();

  // Published only once UserData exists; the 100 read through the manager then shows that both
  // work on the same save.
  bus.Publish(LoadSavesReques{});
  EXPECT_EQ(manager.Dollars(), 100);
  EXPECT_EQ(provider.GetResourceData(ResourceType::Money).name, "Dollars");
}

}  // namespace
