/*
 * Plays the opening of the game through canvas taps, on a harness owned by the test. Each step
 * waits in game time for a node to become active, then taps it, so the steps must be called in the
 * tutorial's order. A returning player skips all this with a prepared save placed on the server
 * between two boots.
 */
#include "tests/game/support/FirstRun.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/StartupMessages.h"
#include "game/startup/MainSceneLoader.h"
#include "protocol/TutorialType.h"
#include "tests/game/screens/Tap.h"

UserStorage FirstRun::SaveAfterTheTutorial() {
  UserStorage save;
  save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
  const int last = static_cast<int>(TutorialType::RouletteSpinButton);
  // Counts through the enum's numeric values, both ends included, so a step numbered after
  // RouletteSpinButton is not marked as done.
  for (int step = static_cast<int>(TutorialType::Greeting); step <= last; ++step) {
    save.intValues["tutorial_" + std::string(ToString(static_cast<TutorialType>(step))) + "_"] = 1;
  }
  return save;
}

void FirstRun::BootReturningPlayer(const UserStorage& save) {
  _harness.Boot();
  ASSERT_TRUE(_harness.WaitFor<ShowPrivacyPolicyPopup>());
  ASSERT_TRUE(_harness.Quit());
  // StoreSave needs the player token from the first boot's handshake, and the save must be in
  // place before the second boot downloads it.
  _harness.StoreSave(save);
  _harness.Restart();
  ASSERT_TRUE(_harness.WaitFor<LoadMainSceneMessage>());
  _harness.Advance(0.1);
}

bool FirstRun::Shown(const std::string& path) {
  const engine::Node* node = game().Canvas().Find(path);
  // A missing node counts as not shown, so paths may be asked for before their screen exists.
  return node && node->ActiveInHierarchy();
}

bool FirstRun::WaitShown(const std::string& path, double timeout) {
  return game().AdvanceUntil([&] { return Shown(path); }, timeout);
}

void FirstRun::TapWhenShown(const std::string& path) {
  // A failed ASSERT returns from this function only; the caller goes on to its next line.
  ASSERT_TRUE(WaitShown(path)) << path;
  Tap(game().Canvas(), path);
}

void FirstRun::BuyTheFirstGift() {
  _harness.Boot();
  ASSERT_TRUE(_harness.WaitFor<ShowPrivacyPolicyPopup>());
  Tap(game().Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
  TapWhenShown("Tutorial/backgroundButton");  // the greeting
  TapWhenShown(TutorialMask);                  // choose her
  TapWhenShown(TutorialMask);                  // to the gifts
  ASSERT_TRUE(WaitShown("Upgrades"));
  TapWhenShown(TutorialMask);  // the first gift
}

void FirstRun::AnswerTheNode(int answer, bool withTheAnswersStep) {
  // Waits on view 2 whichever answer is to be tapped, for up to 30 game seconds.
  ASSERT_TRUE(WaitShown("Dialogue//playerAnswersViews_2/text", 30));  // typed out, the answers come
  if (withTheAnswersStep) Tap(game().Canvas(), TutorialMask);
  Tap(game().Canvas(), "Dialogue//playerAnswersViews_" + std::to_string(answer));
  TapWhenShown("Dialogue//bigContinueButton");
}

void FirstRun::WalkTheGallery() {
  TapWhenShown(TutorialMask);  // the hub's gallery button
  ASSERT_TRUE(WaitShown("Gallery"));
  TapWhenShown(TutorialMask);  // the first thumbnail, after the gallery's pause
  ASSERT_TRUE(Shown("Gallery//fullSizeContent"));
  TapWhenShown(TutorialMask);  // its back button
  ASSERT_FALSE(Shown("Gallery//fullSizeContent"));
  Tap(game().Canvas(), "Gallery//backGalleryButton");
}
