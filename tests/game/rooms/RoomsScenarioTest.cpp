// The rooms in whole games with the shipped content: where a new and a returning player start, the
// rooms beneath every screen, and the character choice reached with real taps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "game/app/Game.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/MainSceneLoader.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

bool Shown(Game& game, std::string_view path) {
  const engine::Node* node = game.Canvas().Find(path);
  return node && node->ActiveInHierarchy();
}

// Boots a new player up to the main scene: the privacy popup accepted with a tap.
Game& BootIntoMainScene(GameHarness& harness) {
  Game& game = harness.Boot();
  EXPECT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  Tap(game.Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
  harness.Advance(0.1);
  return game;
}

TEST(RoomsScenarioTest, ANewPlayerStartsAtTheCharacterChoiceWithTheRoomsBeneathTheScreens) {
  GameHarness harness;
  Game& game = BootIntoMainScene(harness);
  EXPECT_TRUE(harness.Trace().Contains("LoadMainSceneMessage"));
  EXPECT_EQ(game.Canvas().Child(0).name, "LocationRoom");
  EXPECT_TRUE(Shown(game, "LocationRoom/choiceGirlRoom//girl_0/activeState"));
  EXPECT_FALSE(Shown(game, "LocationRoom/mainSceneRoom"));
  EXPECT_TRUE(Shown(game, "ChoiceGirl//choiceGirlButton"));
  EXPECT_TRUE(Shown(game, "ChoiceGirl//iconGirlButton_0"));
  const auto& characters = game.Get<NpcController>().GetNpcSettings();
  ASSERT_FALSE(characters.empty());
  EXPECT_EQ(game.Canvas().Find<engine::Image>("ChoiceGirl//iconGirlButton_0/iconImage")->sprite,
            characters[0].iconCharacter);
  EXPECT_FALSE(game.Get<TutorialProvider>().IsTutorialShown(TutorialType::Greeting));
  EXPECT_TRUE(harness.Quit());
}

// The tutorial's overlay takes the taps: the greeting, the carousel's show, then the choice.
TEST(RoomsScenarioTest, TheTutorialWalksANewPlayerThroughTheChoiceToTheMainRoom) {
  GameHarness harness;
  Game& game = BootIntoMainScene(harness);
  ASSERT_TRUE(Shown(game, "Tutorial//backgroundButton"));
  Tap(game.Canvas(), "Tutorial//backgroundButton");
  EXPECT_TRUE(Shown(game, "ChoiceGirl/blockScreen"));
  EXPECT_FALSE(Shown(game, "Tutorial"));

  harness.Advance(3.1);  // the show runs back from the third figure
  EXPECT_TRUE(game.Canvas().Find<engine::Image>("ChoiceGirl//iconGirlButton_0/backgroundImage")->enabled);
  ASSERT_TRUE(Shown(game, "Tutorial//maskButton"));
  Tap(game.Canvas(), "Tutorial//maskButton");
  EXPECT_FALSE(Shown(game, "ChoiceGirl"));
  EXPECT_TRUE(Shown(game, "Main"));
  EXPECT_TRUE(Shown(game, "LocationRoom/mainSceneRoom"));
  EXPECT_TRUE(game.Get<TutorialProvider>().IsTutorialShown(TutorialType::ChooseGirl));
  EXPECT_TRUE(Shown(game, "Tutorial"));  // the next step: the upgrade button
  EXPECT_TRUE(harness.Quit());
}

TEST(RoomsScenarioTest, AReturningPlayerFindsHerInTheFlatWearingHerCloth) {
  GameHarness harness;
  Game& first = BootIntoMainScene(harness);
  first.Get<TutorialProvider>().CompleteTutorial(TutorialType::Greeting);
  const NpcSettings character = first.Get<NpcController>().GetNpcSettings().front();  // outlives this run
  ASSERT_GE(character.clothes.size(), 2u);
  first.Get<NpcController>().BuyCloth(character.clothes[1].id);
  first.Get<NpcController>().Equip(character.id, character.clothes[1].id);

  Game& game = harness.Restart();
  std::vector<TutorialType> started;
  engine::Subscription starts = game.Bus().Subscribe<TutorialStartMessage>(
      [&](const TutorialStartMessage& m) { started.push_back(m.tutorialType); });
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.1);
  EXPECT_THAT(started, ::testing::ElementsAre(TutorialType::MainUpgradeButton));
  EXPECT_TRUE(Shown(game, "LocationRoom/mainSceneRoom/FlatController/Previous"));
  EXPECT_FALSE(Shown(game, "LocationRoom/choiceGirlRoom"));
  const auto* figure =
      game.Canvas().Find<engine::SkeletonAnimation>("LocationRoom/mainSceneRoom/CharacterView/characterSkeletonAnimation");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Skin(), character.clothes[1].skinName);
  EXPECT_FALSE(figure->SkinSprite().IsEmpty());
  EXPECT_TRUE(figure->enabled);
  EXPECT_TRUE(harness.Quit());
}

// With the tutorial behind her, the main screen leaves her in view: a tap through it reaches her.
TEST(RoomsScenarioTest, AfterTheTutorialATapOnHerBringsHerSpeechBubble) {
  GameHarness harness;
  Game& first = BootIntoMainScene(harness);
  for (TutorialType step : {TutorialType::Greeting, TutorialType::ChooseGirl, TutorialType::MainUpgradeButton,
                            TutorialType::MainGalleryButton, TutorialType::MainRouletteButton}) {
    first.Get<TutorialProvider>().CompleteTutorial(step);
  }
  Game& game = harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.1);
  ASSERT_TRUE(Shown(game, "Main"));
  ASSERT_TRUE(Shown(game, "CharacterSpeakingPopup"));
  EXPECT_FALSE(Shown(game, "CharacterSpeakingPopup/dialogueWindow"));
  Tap(game.Canvas(), "LocationRoom/mainSceneRoom/CharacterView/characterClickHandler");
  EXPECT_TRUE(Shown(game, "CharacterSpeakingPopup/dialogueWindow"));
  const auto* phrase = game.Canvas().Find<engine::Text>("CharacterSpeakingPopup/dialogueWindow/text");
  ASSERT_NE(phrase, nullptr);
  EXPECT_THAT(phrase->text, ::testing::Not(::testing::StartsWith("SpeakingPopup.")));  // a shipped phrase
  EXPECT_TRUE(harness.Quit());
}

// A returning player whose save is put on the server before the run: the privacy policy accepted
// and the tutorial done up to (not including) `firstDue`, or entirely with None.
Game& BootWithSave(GameHarness& harness, UserStorage save, TutorialType firstDue = TutorialType::None) {
  harness.Boot();
  EXPECT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  EXPECT_TRUE(harness.Quit());
  save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
  for (TutorialType step : {TutorialType::Greeting, TutorialType::ChooseGirl, TutorialType::MainUpgradeButton,
                            TutorialType::MainGalleryButton, TutorialType::MainRouletteButton}) {
    if (step == firstDue) break;
    save.intValues["tutorial_" + std::string(ToString(step)) + "_"] = 1;
  }
  harness.StoreSave(save);
  Game& game = harness.Restart();
  EXPECT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.1);
  return game;
}

// A character renamed or dropped from the cast must not stop the boot: the first one is played
// and stays the current one.
TEST(RoomsScenarioTest, ASaveNamingACharacterOutsideTheCastPlaysTheFirstOne) {
  GameHarness harness;
  UserStorage save;
  save.stringValues["_current_character_"] = "Nobody";
  Game& game = BootWithSave(harness, save);
  const NpcSettings first = game.Get<NpcController>().GetNpcSettings().front();  // outlives this run
  const std::string fallback = "log: Unknown character \"Nobody\" in the save (current_character): " + first.id +
                               " is played";
  EXPECT_TRUE(harness.Trace().Contains(fallback));
  EXPECT_EQ(game.Get<NpcController>().GetCurrentCharacterId(), first.id);
  EXPECT_TRUE(Shown(game, "Main"));
  EXPECT_TRUE(Shown(game, "LocationRoom/mainSceneRoom"));
  const auto* figure = game.Canvas().Find<engine::SkeletonAnimation>(
      "LocationRoom/mainSceneRoom/CharacterView/characterSkeletonAnimation");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Skin(), first.clothes.front().skinName);

  Game& next = harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  ASSERT_TRUE(harness.DownloadedSave());
  EXPECT_EQ(harness.DownloadedSave()->stringValues.at("_current_character_"), first.id);
  EXPECT_EQ(next.Get<NpcController>().GetCurrentCharacterId(), first.id);
  EXPECT_FALSE(harness.Trace().Contains(fallback));
  harness.Advance(0.1);
  EXPECT_TRUE(Shown(next, "Main"));
  EXPECT_TRUE(harness.Quit());
}

// The hub's last tutorial step is due on the next request for the main room; one tap on the
// choice's button makes that request, and so starts the step, once.
TEST(RoomsScenarioTest, ChoosingHerAsksForTheMainRoomOnce) {
  GameHarness harness;
  Game& game = BootWithSave(harness, {}, TutorialType::MainGalleryButton);
  Tap(game.Canvas(), "Tutorial//maskButton");  // the gallery step; the roulette step is due next
  // The gallery it opened is put away without a word to the rooms: its own back button would ask
  // for the main room, and so start the step, itself.
  game.Bus().Publish(ChangeScreenMessage{ScreenId::Gallery, false});
  Tap(game.Canvas(), "Main//choiceGirlButton");
  ASSERT_TRUE(Shown(game, "ChoiceGirl//choiceGirlButton"));

  std::vector<std::string> requests;
  engine::DisposableBag listening;
  listening += game.Bus().Subscribe<RoomStatusChangeRequest>(
      [&](const RoomStatusChangeRequest& m) { requests.push_back("Room " + std::string(ToString(m.roomType))); });
  listening += game.Bus().Subscribe<TutorialStartMessage>(
      [&](const TutorialStartMessage& m) { requests.push_back("Tutorial " + std::string(ToString(m.tutorialType))); });
  Tap(game.Canvas(), "ChoiceGirl//choiceGirlButton");
  harness.Advance(0.1);
  // A request is heard here after the room controller has answered it with the step.
  EXPECT_THAT(requests, ::testing::ElementsAre("Tutorial MainRouletteButton", "Room Main"));
  EXPECT_FALSE(Shown(game, "ChoiceGirl"));
  EXPECT_TRUE(Shown(game, "LocationRoom/mainSceneRoom"));
  EXPECT_TRUE(Shown(game, "Tutorial"));
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
