// The scene "Main" starting: the privacy popup for whoever has not accepted it yet.
#include "game/startup/MainSceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/bus/Bus.h"
#include "game/core/UserStorage.h"
#include "game/startup/ProcessState.h"
#include "tests/game/support/MessageTrace.h"

namespace {

using ::testing::ElementsAre;

// One starting state of the save and the first message it should lead to; `name` becomes the
// readable suffix of the test.
struct PrivacyCase {
  std::string name;
  std::optional<int> stored;  // under "_privacy_policy_show_status_"; none: never stored
  std::string expected;
};

class MainSceneLoaderTest : public ::testing::TestWithParam<PrivacyCase> {
 protected:
  // Runs before and after each case because the cases share storage reached through a static
  // accessor: NewPlayer would fail if the 1 written by Accepted were still there.
  void SetUp() override { ProcessState::Reset(); }
  void TearDown() override { ProcessState::Reset(); }
};

TEST_P(MainSceneLoaderTest, StartsTheGameOnlyOncePrivacyWasAccepted) {
  const PrivacyCase& privacy = GetParam();
  // Tests whether a value is present, not whether it is non-zero, so StoredZero really writes a 0
  // while NewPlayer leaves the key absent.
  if (privacy.stored) UserStaticStorage::Current()->intValues["_privacy_policy_show_status_"] = *privacy.stored;
  engine::Bus bus;
  MessageTrace trace(bus);
  MainSceneLoader loader(bus);

  loader.Start();
  // Exactly two lines in this order, so a popup case also proves that LoadMainSceneMessage was not
  // published.
  EXPECT_THAT(trace.Lines(), ElementsAre(privacy.expected, "AnalyticEventMessage LoadingGameComplete 5"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MainSceneLoaderTest,
                         ::testing::Values(PrivacyCase{"Accepted", 1, "LoadMainSceneMessage"},
                                           PrivacyCase{"NewPlayer", std::nullopt, "ShowPrivacyPolicyPopup"},
                                           PrivacyCase{"StoredZero", 0, "ShowPrivacyPolicyPopup"},
                                           PrivacyCase{"OtherValue", 2, "ShowPrivacyPolicyPopup"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
