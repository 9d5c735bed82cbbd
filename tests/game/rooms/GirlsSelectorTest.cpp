// The character-choice carousel: its figures, swipes, moves to a figure and the Greeting show.
#include "game/rooms/GirlsSelector.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/rooms/RoomsFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the carousel by its index, its figures' places and the messages it sends. The front
// figure stands at x = 0 and the others wait one canvas width to a side; a move slides the old
// front figure out and the new one in over half a second. Swipes, MoveGirlsRequest and the end of
// the Greeting tutorial start moves. When a move starts, the index and the message change at once,
// while the positions follow with loop.Advance.
constexpr float kLeft = -1080;  // one portrait canvas away on either side
constexpr float kRight = 1080;

class GirlsSelectorTest : public RoomsTest {
 protected:
  // ShowGirls puts Ada in front, and Sent then drops its message, so each test starts at index 0
  // with nothing recorded.
  GirlsSelectorTest() {
    selector.Construct(npcController, settings, swipes);
    selector.ShowGirls();
    Sent();
  }

  // Where each figure stands along the carousel.
  std::vector<float> Positions() const {
    std::vector<float> xs;
    for (const auto& girl : selector.girls) xs.push_back(girl->root.anchoredPosition.x);
    return xs;
  }

  void Swipe(engine::SwipeDirection direction) {
    const engine::Vec2 from{540, 960};
    swipes.Press(1, from);
    swipes.Release(1, from + engine::SwipeDetector::Travel(direction, 400));
  }

  // Returns the node so that `room` can be stretched within its own initialiser, before `selector`
  // is built on it.
  static engine::Node& Stretched(engine::Node& node) {
    node.Stretch();
    return node;
  }

  engine::Node& room = Stretched(canvas.AddChild("choiceGirlRoom"));
  GirlsSelector selector{room, bus, loop};
};

TEST_F(GirlsSelectorTest, ShowsEveryFigureWithOnlyTheFirstChoosableAndNamesHer) {
  // Moves away from the first figure, so that ShowGirls has a position to reset.
  selector.OnSwipe(engine::SwipeDirection::Right);
  loop.Advance(1);
  Sent();
  selector.ShowGirls();
  EXPECT_EQ(selector.currentHeroIndex, 0);
  EXPECT_THAT(Positions(), ElementsAre(0, kRight, kRight, kRight));
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 0 Ada"));
  ASSERT_EQ(selector.girls.size(), 4u);
  EXPECT_TRUE(selector.girls[0]->activeState.active);
  EXPECT_FALSE(selector.girls[0]->closeState.active);
  EXPECT_EQ(selector.girls[0]->activeState.sprite.path, "Art/Test/Girl0.svg");
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(selector.girls[i]->activeState.active);
    EXPECT_TRUE(selector.girls[i]->closeState.active);
    EXPECT_EQ(selector.girls[i]->closeState.sprite.path, "Art/Test/Girl" + std::to_string(i) + "_Locked.svg");
  }
  EXPECT_EQ(selector.girlsContainer.Find("girl_3/closeState"), &selector.girls[3]->closeState);
}

TEST_F(GirlsSelectorTest, ASwipeSlidesBothFiguresInHalfASecond) {
  Swipe(engine::SwipeDirection::Right);
  EXPECT_EQ(selector.currentHeroIndex, 1);
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 1 Bea"));
  EXPECT_TRUE(selector.IsMoving());
  loop.Advance(0.25);
  // Halfway through, the leaving figure is near -540 and the arriving one near 540; 40 units
  // absorb the frame step.
  EXPECT_NEAR(Positions()[0], kLeft / 2, 40);
  EXPECT_NEAR(Positions()[1], kRight / 2, 40);
  loop.Advance(0.25 + engine::kDefaultFrameStep);
  EXPECT_FALSE(selector.IsMoving());
  EXPECT_THAT(Positions(), ElementsAre(kLeft, 0, kRight, kRight));

  Swipe(engine::SwipeDirection::Left);
  loop.Advance(0.6);
  EXPECT_EQ(selector.currentHeroIndex, 0);
  EXPECT_THAT(Positions(), ElementsAre(0, kRight, kRight, kRight));
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 0 Ada"));
}

TEST_F(GirlsSelectorTest, SwipesAreBoundedByTheFiguresAndIgnoredWhileMoving) {
  Swipe(engine::SwipeDirection::Left);  // nothing before the first
  EXPECT_FALSE(selector.IsMoving());
  EXPECT_THAT(Sent(), IsEmpty());

  Swipe(engine::SwipeDirection::Right);
  loop.Advance(0.25);
  Swipe(engine::SwipeDirection::Right);  // mid-move: ignored
  EXPECT_EQ(selector.currentHeroIndex, 1);
  loop.Advance(0.3);
  // From index 1 the swipes lead to 2, then 3, then nowhere, which is why three swipes add just
  // two messages.
  for (int i = 0; i < 3; ++i) {
    Swipe(engine::SwipeDirection::Right);
    loop.Advance(0.6);
  }
  EXPECT_EQ(selector.currentHeroIndex, 3);  // the last figure; the third swipe had nowhere to go
  // Bea, Cleo, then the fourth figure, which has no character behind it.
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 1 Bea", "ChoiceGirl 2 Cleo", "ChoiceBlockedGirl"));
  EXPECT_THAT(Positions(), ElementsAre(kLeft, kLeft, kLeft, 0));
}

TEST_F(GirlsSelectorTest, SwipesOutsideTheChoiceRoomAreNotItsOwn) {
  room.active = false;
  Swipe(engine::SwipeDirection::Right);
  EXPECT_EQ(selector.currentHeroIndex, 0);
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GirlsSelectorTest, MovesToAFigureFromEitherSideAndNamesItOrItsLock) {
  bus.Publish(MoveGirlsRequest{2, false});
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 2", "ChoiceGirl 2 Cleo"));
  loop.Advance(0.6);
  EXPECT_THAT(Positions(), ElementsAre(kLeft, kRight, 0, kRight));  // the one in between stays put

  // Each request is recorded, but none brings a ChoiceGirl or ChoiceBlockedGirl: an index equal to
  // the current one or outside 0 to 3 moves nothing.
  bus.Publish(MoveGirlsRequest{2, false});  // already in front
  bus.Publish(MoveGirlsRequest{4, true});   // no such figure
  bus.Publish(MoveGirlsRequest{-1, false});
  EXPECT_FALSE(selector.IsMoving());
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 2", "MoveGirls 4 blocked", "MoveGirls -1"));

  // The blocked flag decides the answer: index 0 is Ada, yet ChoiceBlockedGirl is sent in place of
  // her name.
  bus.Publish(MoveGirlsRequest{0, true});  // a figure before the current one comes from the left
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 0 blocked", "ChoiceBlockedGirl"));
  loop.Advance(0.6);
  EXPECT_THAT(Positions(), ElementsAre(0, kRight, kRight, kRight));
}

// A move that starts mid-way takes over the figures it moves; the one it leaves finishes its slide.
TEST_F(GirlsSelectorTest, AnIconMoveDuringAMoveStartsAtOnce) {
  bus.Publish(MoveGirlsRequest{1, false});
  loop.Advance(0.2);
  // Figure 1 is still sliding in when it is sent out to the left, while figure 0 carries on to its
  // own place there.
  bus.Publish(MoveGirlsRequest{2, false});
  EXPECT_EQ(selector.currentHeroIndex, 2);
  loop.Advance(0.6);
  EXPECT_THAT(Positions(), ElementsAre(kLeft, kLeft, 0, kRight));
  EXPECT_FALSE(selector.IsMoving());
}

TEST_F(GirlsSelectorTest, TheGreetingShowRunsBackToTheFirstFigureThenStartsTheChoice) {
  bus.Publish(TutorialEndMessage{TutorialType::Greeting});
  EXPECT_EQ(selector.currentHeroIndex, 2);
  // No time has passed, so the opening places are set directly and not by a slide.
  EXPECT_THAT(Positions(), ElementsAre(kLeft, kLeft, 0, kRight));
  EXPECT_THAT(Sent(), ElementsAre("TutorialChoiceGirlButton 2", "ChoiceGirl 2 Cleo"));
  // Steps fall a second apart: nothing at 0.99 s, the first at 1.01 s, the second by 2.01 s.
  loop.Advance(0.99);
  EXPECT_THAT(Sent(), IsEmpty());
  loop.Advance(0.02);
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 1 Bea", "TutorialChoiceGirlButton 1"));
  loop.Advance(1);
  EXPECT_THAT(Sent(), ElementsAre("ChoiceGirl 0 Ada", "TutorialChoiceGirlButton 0"));
  EXPECT_EQ(selector.currentHeroIndex, 0);
  // Now at 2.91 s; the 0.2 below makes 3.11 s and passes the third second, which starts the
  // tutorial instead of another move.
  loop.Advance(0.9);
  EXPECT_THAT(Sent(), IsEmpty());
  loop.Advance(0.2);
  EXPECT_THAT(Sent(), ElementsAre("TutorialStart ChooseGirl"));
  EXPECT_THAT(Positions(), ElementsAre(0, kRight, kRight, kRight));
}

}  // namespace
