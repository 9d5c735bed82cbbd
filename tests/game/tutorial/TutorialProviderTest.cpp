// The done flags in the save, and the provider's own reactions to the end of the main screen
// steps in both orientations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/CoreMessages.h"
#include "game/characters/CharacterMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/core/CoreStateTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each test drives one provider over the fixture's save and bus and reads the outcome from the
// save's intValues, the inherited recorder or the published list. The constructor's subscriptions
// turn screen and room messages into short lines in arrival order, so a whole sequence can be
// compared at once. The provider sees later changes to settings, which lets one test switch the
// orientation between messages without building a new provider.
class TutorialProviderTest : public CoreStateTest {
 protected:
  TutorialProviderTest() {
    _subscriptions += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      published.push_back("Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off"));
    });
    _subscriptions += bus.Subscribe<RoomStatusChangeRequest>(
        [this](const RoomStatusChangeRequest& m) { published.push_back("Room " + std::string(ToString(m.roomType))); });
  }

  GameSettings settings;
  TutorialProvider provider{settings, bus};
  std::vector<std::string> published;

 private:
  // Declared last so that it is destroyed first, before the published list its callbacks write to.
  engine::DisposableBag _subscriptions;
};

TEST_F(TutorialProviderTest, AStepIsDoneOnlyWhenItsStoredValueIsExactlyOne) {
  // The values 2 and -1 are here because a plain non-zero check would wrongly take them as done.
  const struct {
    std::optional<int> stored;
    bool done;
  } cases[] = {{std::nullopt, false}, {1, true}, {2, false}, {0, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Without a fresh save for each row, the value of the row before would still be stored.
    ResetSave();
    if (c.stored) Save().intValues["tutorial_ChooseGirl_"] = *c.stored;
    EXPECT_EQ(provider.IsTutorialShown(TutorialType::ChooseGirl), c.done);
    // The flag is kept per step, so a stored 1 for ChooseGirl must leave Greeting undone.
    EXPECT_FALSE(provider.IsTutorialShown(TutorialType::Greeting));
  }
}

TEST_F(TutorialProviderTest, CompletingStoresOneUnderTheStepsNameAndSavesIt) {
  // Starts from 2, which counts as not done, so the test shows that an existing value is
  // overwritten and not just a missing one filled in.
  Save().intValues["tutorial_Greeting_"] = 2;
  // Drops what was recorded so far, so the StorageRequest expected below can only come from
  // CompleteTutorial.
  recorder.Clear();
  provider.CompleteTutorial(TutorialType::Greeting);
  EXPECT_EQ(Save().intValues.at("tutorial_Greeting_"), 1);
  EXPECT_TRUE(provider.IsTutorialShown(TutorialType::Greeting));
  EXPECT_THAT(recorder.Messages(), ElementsAre("StorageRequest"));
}

struct EndCase {
  TutorialType step;
  OrientationType orientation;
  std::vector<std::string> published;
};

TEST_F(TutorialProviderTest, TheMainScreenStepsOpenTheScreenTheyPointAt) {
  // Horizontal switches Main off before the new screen goes on, while Vertical leaves Main alone.
  // The roulette step also asks for its room, ahead of both screen messages.
  const EndCase cases[] = {
      {TutorialType::MainUpgradeButton, OrientationType::Vertical, {"Screen Upgrades on"}},
      {TutorialType::MainUpgradeButton, OrientationType::Horizontal, {"Screen Main off", "Screen Upgrades on"}},
      {TutorialType::MainGalleryButton, OrientationType::Vertical, {"Screen Gallery on"}},
      {TutorialType::MainGalleryButton, OrientationType::Horizontal, {"Screen Main off", "Screen Gallery on"}},
      {TutorialType::MainRouletteButton, OrientationType::Vertical, {"Room LuckyWheel", "Screen LuckyWheel on"}},
      {TutorialType::MainRouletteButton,
       OrientationType::Horizontal,
       {"Room LuckyWheel", "Screen Main off", "Screen LuckyWheel on"}},
      // The other steps' reactions belong to their screens.
      {TutorialType::Greeting, OrientationType::Horizontal, {}},
      {TutorialType::UpgradeScreen, OrientationType::Vertical, {}},
      {TutorialType::RouletteSpinButton, OrientationType::Vertical, {}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.step)) + " " + std::string(ToString(c.orientation)));
    settings.orientationType = c.orientation;
    published.clear();
    bus.Publish(TutorialEndMessage{c.step});
    EXPECT_THAT(published, ElementsAreArray(c.published));
  }
  // The recorder is not cleared inside the loop, so this covers all nine cases together.
  EXPECT_THAT(recorder.Messages(), IsEmpty());  // ending a step marks nothing by itself
}

}  // namespace
