// Named view nodes: registration, replacement, removal and lookups.
#include "game/screens/TransformsRegistry.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "game/screens/TransformRegistrator.h"

namespace {

class NavigationTransformsTest : public ::testing::Test {
 protected:
  // The registry is static and outlives each test, so an entry left behind would leak into the
  // next one. The destructor body runs before the canvas is destroyed, and the key may already be
  // gone by then.
  ~NavigationTransformsTest() override { TransformsRegistry::Remove(kKey); }

  static constexpr const char* kKey = "upgradeButton";

  engine::Canvas canvas;
  engine::Node& first = canvas.AddChild("first");
  engine::Node& second = canvas.AddChild("second");
};

TEST_F(NavigationTransformsTest, AnUnknownKeyIsNullAndLogged) {
  engine::LogCapture log;
  EXPECT_EQ(TransformsRegistry::Get("nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Key nowhere not found"));
}

TEST_F(NavigationTransformsTest, ASecondRegistrationReplacesAndSurvivesTheFirstsRemoval) {
  TransformsRegistry::Register(first, kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), &first);
  TransformsRegistry::Register(second, kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), &second);

  // With a node given, Remove acts only if that node is the one registered. Here second holds the
  // key, so first cannot take it away.
  TransformsRegistry::Remove(first, kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), &second);
  TransformsRegistry::Remove(second, kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), nullptr);
}

TEST_F(NavigationTransformsTest, RemovingByKeyAloneIsUnconditional) {
  TransformsRegistry::Register(first, kKey);
  TransformsRegistry::Remove(kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), nullptr);
}

TEST_F(NavigationTransformsTest, ARegistratorHoldsItsNodeForItsLifetimeOnly) {
  // The optional allows the older registrator to end before the newer one, which nested scopes
  // alone could not do.
  std::optional<TransformRegistrator> older(std::in_place, first, kKey);
  EXPECT_EQ(TransformsRegistry::Get(kKey), &first);
  {
    TransformRegistrator newer(second, kKey);
    older.reset();  // destroying the first one afterwards leaves the second in place
    EXPECT_EQ(TransformsRegistry::Get(kKey), &second);
  }
  EXPECT_EQ(TransformsRegistry::Get(kKey), nullptr);
}

TEST_F(NavigationTransformsTest, ADestroyedNodeIsNeverHandedOut) {
  TransformsRegistry::Register(first, kKey);
  // The entry is not removed by hand; Get itself has to treat a destroyed node like an unknown
  // key, log line included.
  first.Destroy();
  engine::LogCapture log;
  EXPECT_EQ(TransformsRegistry::Get(kKey), nullptr);
  EXPECT_TRUE(log.Contains("Key upgradeButton not found"));
}

}  // namespace
