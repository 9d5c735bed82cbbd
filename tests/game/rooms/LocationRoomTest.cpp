// Where a player starts when the main scene is ready, in both orientations, and the room switches.
#include "game/core/CoreMessages.h"
#include "game/rooms/LocationRoom.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/rooms/RoomsFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The base constructor has already built the services and sent the first-start messages when this
// constructor runs, so the room is wired by hand here. The closing Sent() throws away what the
// setup traced, and each test starts from an empty trace.
class LocationRoomTest : public RoomsTest {
 protected:
  LocationRoomTest() {
    room.Construct(tutorialProvider, settings);
    room.girlsSelector.Construct(npcController, settings, swipes);
    Sent();
  }

  void Done(const std::vector<TutorialType>& steps) {
    for (TutorialType step : steps) tutorialProvider.CompleteTutorial(step);
  }

  // The room shown: "main", "wheel", "choice", or "" when not exactly one is.
  std::string Shown() const {
    // The flags add up as 0 or 1 each. Two rooms shown at once give 2 and so "", the same as no
    // room, which makes an overlap fail every comparison with a room's name.
    const int count = room.mainSceneRoom.active + room.luckyWheelRoom.active + room.choiceGirlRoom.active;
    if (count != 1) return "";
    return room.mainSceneRoom.active ? "main" : room.luckyWheelRoom.active ? "wheel" : "choice";
  }

  // Being a member of the derived class, the room is built after the base's canvas, bus and loop
  // and destroyed before them.
  LocationRoom room{canvas, bus, loop};
};

// One save and its outcome: `done` holds the steps completed beforehand, `sent` the exact trace
// expected, and `shown` a result of Shown().
struct FirstRunCase {
  const char* name;
  std::vector<TutorialType> done;
  std::vector<std::string> sent;
  const char* shown;
};

using TT = TutorialType;

TEST_F(LocationRoomTest, HorizontalStartsAtTheFirstDueStepOrTheMainRoomWithTheFirstOffer) {
  const FirstRunCase cases[] = {
      {"fresh save", {},
       {"ChangeScreen ChoiceGirl true", "TutorialStart Greeting", "ChoiceGirl 0 Ada", "ShowCharacter false"}, "choice"},
      {"greeted", {TT::Greeting},
       {"ChangeScreen Main true", "TutorialStart MainUpgradeButton", "ShowCharacter true"}, "main"},
      {"upgrade step done", {TT::Greeting, TT::MainUpgradeButton},
       {"ChangeScreen Main true", "TutorialStart MainGalleryButton", "ShowCharacter true"}, "main"},
      {"gallery step done", {TT::Greeting, TT::MainUpgradeButton, TT::MainGalleryButton},
       {"ChangeScreen Main true", "TutorialStart MainRouletteButton", "ShowCharacter true"}, "main"},
      // A later step's flag does not skip an earlier one.
      {"gallery done before upgrade", {TT::Greeting, TT::MainGalleryButton, TT::MainRouletteButton},
       {"ChangeScreen Main true", "TutorialStart MainUpgradeButton", "ShowCharacter true"}, "main"},
      {"all done", {TT::Greeting, TT::MainUpgradeButton, TT::MainGalleryButton, TT::MainRouletteButton},
       {"ChangeScreen Main true", "FirstShowOffer", "ShowCharacter true"}, "main"},
  };
  settings.orientationType = OrientationType::Horizontal;
  for (const FirstRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one room and one save, and the completed steps are kept in intValues.
    // Without the clearing, "gallery done before upgrade" would inherit MainUpgradeButton from the
    // case before it and no longer start that step.
    UserStaticStorage::Current()->intValues.clear();
    Done(c.done);
    // The wheel is a room no case expects, so "main" or "choice" afterwards must come from the
    // message and not from the previous case. The Sent() below drops what this switch traced.
    room.ShowRoom(RoomType::LuckyWheel);
    Sent();
    bus.Publish(LoadMainSceneMessage{});
    // No frame passes between the publish and this check, so in horizontal the whole answer has to
    // come from within Publish. The match covers order and count: one extra message fails the
    // case.
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(LocationRoomTest, VerticalOpensTheMainScreenFirstAndDecidesAFrameLater) {
  const FirstRunCase cases[] = {
      {"fresh save", {},
       {"ChangeScreen ChoiceGirl true", "TutorialStart Greeting", "ChoiceGirl 0 Ada", "ShowCharacter false"}, "choice"},
      {"greeted", {TT::Greeting},
       {"ChangeScreen Main true", "TutorialStart MainUpgradeButton", "ShowCharacter true"}, "main"},
      // Nothing due: the main screen gets its controls and the speech bubble back; the room stays.
      {"all done", {TT::Greeting, TT::MainUpgradeButton, TT::MainGalleryButton, TT::MainRouletteButton},
       {"EnableMainUI", "ChangeScreen CharacterSpeakingPopup true", "FirstShowOffer"}, "main"},
  };
  // The order of the cases matters, since no room is forced between them: "all done" expects
  // "main" without any ShowCharacter, which is the room "greeted" left shown.
  for (const FirstRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    UserStaticStorage::Current()->intValues.clear();
    Done(c.done);
    bus.Publish(LoadMainSceneMessage{});
    // Read before the loop moves, this pins down what is sent at once. It also empties the trace,
    // so the check after the frame sees only the later decision.
    EXPECT_THAT(Sent(), ElementsAre("ChangeScreen Main true", "ChangeScreen CharacterSpeakingPopup false"));
    loop.Advance(engine::kDefaultFrameStep);
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(LocationRoomTest, TheMainRoomRequestStartsTheNextMainScreenStepEachTime) {
  Done({TT::Greeting});
  bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
  EXPECT_EQ(Shown(), "choice");
  // The request stands before its answers because the fixture subscribed its trace before the room
  // existed.
  EXPECT_THAT(Sent(), ElementsAre("RoomStatusChange ChoiceGirl", "ChoiceGirl 0 Ada", "ShowCharacter false"));

  bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  EXPECT_THAT(Sent(), ElementsAre("RoomStatusChange Main", "ChangeScreen Main true", "TutorialStart MainUpgradeButton",
                                  "ShowCharacter true"));
  EXPECT_EQ(Shown(), "main");
  // Completing the step is what moves the sequence on: the same request now starts
  // MainGalleryButton instead of MainUpgradeButton.
  Done({TT::MainUpgradeButton});
  bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  EXPECT_THAT(Sent(), ElementsAre("RoomStatusChange Main", "ChangeScreen Main true", "TutorialStart MainGalleryButton",
                                  "ShowCharacter true"));
  Done({TT::MainGalleryButton, TT::MainRouletteButton});
  bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  // With no step left, the request only brings the room back. Unlike LoadMainSceneMessage in the
  // same state, it sends no FirstShowOffer.
  EXPECT_THAT(Sent(), ElementsAre("RoomStatusChange Main", "ShowCharacter true"));

  bus.Publish(RoomStatusChangeRequest{RoomType::LuckyWheel});
  EXPECT_THAT(Sent(), ElementsAre("RoomStatusChange LuckyWheel", "ShowCharacter false"));
  EXPECT_EQ(Shown(), "wheel");
}

TEST_F(LocationRoomTest, TheChoiceRoomStartsTheCarouselAfresh) {
  bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
  room.girlsSelector.OnSwipe(engine::SwipeDirection::Right);
  loop.Advance(1);
  // The carousel must really have left index 0 here, otherwise finding 0 after the second opening
  // would prove nothing.
  ASSERT_EQ(room.girlsSelector.currentHeroIndex, 1);
  bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
  EXPECT_EQ(room.girlsSelector.currentHeroIndex, 0);
  // The list and the container's children are counted separately, so figures left over from the
  // first opening would show up in either one, as 8 instead of 4.
  EXPECT_EQ(room.girlsSelector.girls.size(), static_cast<std::size_t>(Figures));
  EXPECT_EQ(room.girlsSelector.girlsContainer.ChildCount(), static_cast<std::size_t>(Figures));
}

}  // namespace
