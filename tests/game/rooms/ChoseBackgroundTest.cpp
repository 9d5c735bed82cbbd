// The background chooser and the device preferences it keeps its choice in.
#include "game/rooms/ChoseBackground.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Preferences.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// Checks what the background chooser makes of the stored preferences and what it writes back. Make
// builds it over four buttons, and the preferences are read then, so a test sets them beforehand.
// Buttons turns each button's text, mark and tappable state into one string, which lets a whole
// row be compared at once.
class ChoseBackgroundTest : public ::testing::Test {
 protected:
  ChoseBackground& Make() {
    chooser = std::make_unique<ChoseBackground>(canvas, 4, preferences, bus, loop);
    return *chooser;
  }

  // Per button: "<text>|<mark>|<tappable>".
  std::vector<std::string> Buttons() const {
    std::vector<std::string> states;
    for (std::size_t i = 0; i < chooser->massiveButtonsChose.size(); ++i) {
      // A disabled mark yields an empty middle field, whatever sprite it holds.
      const engine::Image& mark = *chooser->imageButtonsChoseBackground[i];
      states.push_back(chooser->textButtonsChoseBackground[i]->text + "|" + (mark.enabled ? mark.sprite.path : "") +
                       "|" + (chooser->massiveButtonsChose[i]->interactable ? "tap" : "-"));
    }
    return states;
  }

  // Declared before `preferences`, which builds its file path from it; members are initialised in
  // this order.
  engine::TempDir folder;
  engine::Preferences preferences{folder / "Preferences.json"};
  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  std::unique_ptr<ChoseBackground> chooser;
};

TEST_F(ChoseBackgroundTest, WithoutPreferencesNothingCanBeChosen) {
  Make();
  EXPECT_THAT(Buttons(), ElementsAre("||-", "||-", "||-", "||-"));
}

TEST_F(ChoseBackgroundTest, TheSecondGroupIndexOpensTheButtonsBeforeIt) {
  preferences.SetInt(ChoseBackground::IndexSecondGroup, 3);
  Make();
  // With 3 stored, buttons 0 and 1 open while 2 and 3 stay shut; opening them marks none as
  // chosen.
  EXPECT_THAT(Buttons(), ElementsAre("Выбрать||tap", "Выбрать||tap", "||-", "||-"));
  EXPECT_FALSE(preferences.HasKey(ChoseBackground::SaveSelectedButtonBackgroundIndex));
}

TEST_F(ChoseBackgroundTest, TheChoiceIsMarkedKeptAndRestored) {
  preferences.SetInt(ChoseBackground::SaveSelectedButtonBackgroundIndex, 1);
  preferences.SetInt(ChoseBackground::IndexSecondGroup, 2);  // a choice outweighs it
  Make();
  const std::string chosen = "Выбрано|Art/Icons/Check.svg|-";
  EXPECT_THAT(Buttons(), ElementsAre("Выбрать||tap", chosen, "Выбрать||tap", "Выбрать||tap"));

  Tap(canvas, "ChoseBackground/massiveButtonsChose_2");
  EXPECT_THAT(Buttons(), ElementsAre("Выбрать||tap", "Выбрать||tap", chosen, "Выбрать||tap"));
  EXPECT_EQ(preferences.GetInt(ChoseBackground::SaveSelectedButtonBackgroundIndex), 2);

  // A second object has to load the file, so this proves the choice reached the disk and not just
  // memory.
  engine::Preferences reread(folder / "Preferences.json");  // saved with the choice
  EXPECT_EQ(reread.GetInt(ChoseBackground::SaveSelectedButtonBackgroundIndex), 2);

  chooser->massiveButtonsChose[2]->active = false;  // a hidden button is left as it was
  // Button 0 takes the mark, yet 2 keeps its old one, so the expected row shows two.
  chooser->Select(0);
  EXPECT_THAT(Buttons(), ElementsAre(chosen, "Выбрать||tap", chosen, "Выбрать||tap"));
}

}  // namespace
