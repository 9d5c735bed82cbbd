/*
 * Tests a container that builds objects by looking up their constructor parameters among the types
 * registered before. Small services write their construction and destruction to a log owned by the
 * fixture, so the tests can compare the exact order. Other cases cover missing and duplicate
 * types, injection through a member function, and objects the registry refers to without owning.
 */
#include "engine/di/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::CompositionError;
using engine::Registry;

struct Settings {
  int start = 0;
};

// The registry calls the constructors itself and fills their parameters from registered types, so
// the log has to reach the services through a global. It is null outside the fixture's tests, and
// building a Wallet or Shop then would dereference null.
std::vector<std::string>* constructionLog = nullptr;

struct Wallet {
  explicit Wallet(const Settings& settings) : amount(settings.start) { constructionLog->push_back("Wallet"); }
  ~Wallet() { constructionLog->push_back("~Wallet"); }
  int amount;
};

// Takes one dependency as mutable and one as const, so both kinds of reference parameter have to
// resolve.
struct Shop {
  Shop(Wallet& wallet, const Settings& settings) : wallet(wallet), settings(settings) {
    constructionLog->push_back("Shop");
  }
  ~Shop() { constructionLog->push_back("~Shop"); }
  Wallet& wallet;
  const Settings& settings;
};

// Created by the test and filled in later through Construct, so it holds pointers, which can be
// null until then.
struct View {
  void Construct(Shop& shop, const Wallet& wallet) {
    this->shop = &shop;
    this->wallet = &wallet;
  }
  Shop* shop = nullptr;
  const Wallet* wallet = nullptr;
};

// GoogleTest makes a new fixture object for every test, so the log starts empty each time.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { constructionLog = &log; }
  void TearDown() override { constructionLog = nullptr; }
  std::vector<std::string> log;
};

TEST_F(RegistryTest, ServicesAreBuiltEagerlyInOrderFromRegisteredDependencies) {
  {
    // The inner scope destroys the registry while the log can still be checked.
    Registry registry;
    registry.Bind(Settings{42});
    Wallet& wallet = registry.Add<Wallet>();
    Shop& shop = registry.Add<Shop>();
    EXPECT_EQ(log, (std::vector<std::string>{"Wallet", "Shop"}));
    // The dependency is the very object that Add returned, not a copy of it.
    EXPECT_EQ(&shop.wallet, &wallet);
    EXPECT_EQ(&shop.settings, &registry.Resolve<Settings>());
    EXPECT_EQ(wallet.amount, 42);
    // Names come back in order of registration and include values that were bound, not only
    // services that were built.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"(anonymous namespace)::Settings",
                                                          "(anonymous namespace)::Wallet",
                                                          "(anonymous namespace)::Shop"}));
  }
  // Destroyed last-made first, so nothing outlives what it depends on.
  EXPECT_EQ(log, (std::vector<std::string>{"Wallet", "Shop", "~Shop", "~Wallet"}));
}

TEST_F(RegistryTest, MissingDependencyNamesBothTypes) {
  Registry registry;
  registry.Bind(Settings{});
  try {
    registry.Add<Shop>();
    FAIL() << "Shop was built without a Wallet";
  } catch (const CompositionError& error) {
    // The message is checked in two pieces so that the way the dependent type's name is written
    // out stays open.
    EXPECT_NE(std::string(error.what()).find("Wallet is not registered (needed by"), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("Shop"), std::string::npos) << error.what();
  }
}

TEST_F(RegistryTest, RegisteringATypeTwiceIsAnError) {
  Registry registry;
  registry.Bind(Settings{});
  EXPECT_THROW(registry.Bind(Settings{}), CompositionError);
}

TEST_F(RegistryTest, ConstructInjectionResolvesEveryParameter) {
  Registry registry;
  registry.Bind(Settings{});
  registry.Add<Wallet>();
  registry.Add<Shop>();
  View view;
  // The parameter types are taken from the member function's signature, so View itself needs no
  // registration.
  registry.Inject(view, &View::Construct);
  EXPECT_EQ(view.shop, &registry.Resolve<Shop>());
  EXPECT_EQ(view.wallet, &registry.Resolve<Wallet>());
}

TEST_F(RegistryTest, ExternalObjectsAreResolvableButNotOwned) {
  // Declared outside the inner scope because the registry keeps only a reference and must not
  // outlive the object.
  Settings outside{5};
  {
    Registry registry;
    registry.BindExternal(outside);
    EXPECT_EQ(registry.Add<Wallet>().amount, 5);
    // TryResolve reports an unregistered type with null, where a missing dependency in Add throws.
    EXPECT_EQ(registry.TryResolve<Shop>(), nullptr);
  }
  EXPECT_EQ(outside.start, 5);
}

}  // namespace

namespace {

TEST(TypeName, ReadsLikeTheSource) {
  // The vector's default allocator argument must not appear, nor a blank between closing angle
  // brackets.
  EXPECT_EQ(engine::TypeName(typeid(std::vector<Settings>)), "std::vector<(anonymous namespace)::Settings>");
  EXPECT_EQ(engine::TypeName(typeid(std::vector<std::vector<int>>)), "std::vector<std::vector<int>>");
}

}  // namespace
