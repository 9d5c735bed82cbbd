// The character's speech bubble: idle phrases on a timer, tap phrases, one bubble at a time, and
// which screens it shows under.
#include "game/characters/view/CharacterSpeakingPopup.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/rooms/RoomsFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CharacterSpeakingPopupTest : public RoomsTest {
 protected:
  CharacterSpeakingPopupTest() {
    // Draws 1, 2, 3, ... in turn, remembering what it was asked for.
    popup.randomRange = [this](int min, int max) {
      ranges.emplace_back(min, max);
      return min + static_cast<int>(ranges.size() - 1) % (max - min);
    };
    popup.Awake();
    popup.Hide();
    popup.Start();
  }

  void Screen(ScreenId id, bool enabled) { bus.Publish(ChangeScreenMessage{id, enabled}); }
  void TapHer() { bus.Publish(TapToCaharacterMessage{}); }
  bool BubbleShown() const { return popup.dialogueWindow.ActiveInHierarchy(); }
  const std::string& Key() const { return popup.localizeDialogueWindowText.LocalizationKey(); }

  CharacterSpeakingPopup popup{canvas, bus, loop};
  std::vector<std::pair<int, int>> ranges;
};

TEST_F(CharacterSpeakingPopupTest, AnIdlePhraseComesEveryIntervalForItsDisplayTime) {
  Screen(ScreenId::Main, true);
  EXPECT_TRUE(popup.IsShown());
  EXPECT_FALSE(BubbleShown());
  loop.Advance(9.9);
  EXPECT_FALSE(BubbleShown());
  loop.Advance(0.2);
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Key(), "SpeakingPopup.IddlePhrase.1");
  EXPECT_THAT(ranges, ElementsAre(std::pair(1, 3)));  // 1 or 2: the count itself is never drawn
  loop.Advance(4.8);
  EXPECT_TRUE(BubbleShown());
  loop.Advance(0.2);
  EXPECT_FALSE(BubbleShown());
  EXPECT_FALSE(popup.isDialogShowing);
  loop.Advance(5);  // the next one ten seconds after the first
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Key(), "SpeakingPopup.IddlePhrase.2");
}

TEST_F(CharacterSpeakingPopupTest, TheBubbleGrowsUprightToFullSizeInHalfASecond) {
  Screen(ScreenId::Main, true);
  TapHer();
  EXPECT_FLOAT_EQ(popup.dialogueWindow.scale, 0);
  loop.Advance(0.25);
  EXPECT_GT(popup.dialogueWindow.scale, 0.3f);
  EXPECT_LT(popup.dialogueWindow.scale, 0.7f);
  loop.Advance(0.3);
  EXPECT_FLOAT_EQ(popup.dialogueWindow.scale, 1);
}

TEST_F(CharacterSpeakingPopupTest, ATapShowsOneTapPhraseAndPutsTheNextIdleOneAnIntervalLater) {
  Screen(ScreenId::Main, true);
  loop.Advance(3);
  TapHer();
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Key(), "SpeakingPopup.TapPhrase.1");
  loop.Advance(1);
  TapHer();  // within the display time: the same bubble stays
  EXPECT_EQ(Key(), "SpeakingPopup.TapPhrase.1");
  EXPECT_THAT(ranges, ElementsAre(std::pair(1, 5)));

  loop.Advance(4.1);  // t = 8.1: the first bubble has gone
  EXPECT_FALSE(BubbleShown());
  loop.Advance(2);  // t = 10.1: no idle phrase on the old schedule
  EXPECT_FALSE(BubbleShown());
  loop.Advance(3);  // t = 13.1: ten seconds after the tap
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Key(), "SpeakingPopup.IddlePhrase.2");
}

struct ScreenCase {
  ScreenId screen;
  bool staysVisible;
};

TEST_F(CharacterSpeakingPopupTest, ItShowsWithTheMainScreenAndOnlyTheBankAndOffersLeaveItUp) {
  const ScreenCase cases[] = {
      {ScreenId::Bank, true}, {ScreenId::Offers, true}, {ScreenId::Upgrades, false}, {ScreenId::Settings, false}};
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.screen)));
    Screen(ScreenId::Main, true);
    Screen(c.screen, true);
    EXPECT_EQ(popup.IsShown(), c.staysVisible);
  }
  Screen(ScreenId::Main, false);
  EXPECT_FALSE(popup.IsShown());
}

TEST_F(CharacterSpeakingPopupTest, ClosedItSaysNothingWhileCoveredItGoesOnUnseen) {
  Screen(ScreenId::Main, true);
  Screen(ScreenId::Upgrades, true);  // the content hides, the idle phrases go on inside it
  loop.Advance(10.1);
  EXPECT_TRUE(popup.isDialogShowing);
  EXPECT_FALSE(BubbleShown());
  loop.Advance(5);

  Screen(ScreenId::CharacterSpeakingPopup, false);
  loop.Advance(30);
  EXPECT_FALSE(popup.isDialogShowing);
  EXPECT_THAT(ranges, ElementsAre(std::pair(1, 3)));
}

}  // namespace
