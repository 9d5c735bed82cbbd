#pragma once
// A new player's first run in a GameHarness game, tapped on the canvas as a finger would, step by
// step of the tutorial. Each step fails the test (and returns) when what it taps does not come.
//
//   FirstRun run(harness);
//   run.BuyTheFirstGift();          // boot, privacy, greeting, choice, the gifts step
//   run.AnswerTheNode(1);           // the node the gift opened, with the answers step
//   run.WalkTheGallery();           // the hub's gallery step and the gallery's two
//   run.TapWhenShown(FirstRun::TutorialMask);  // the wheel step, and so on

#include <string>

#include "game/app/Game.h"
#include "game/core/UserStorage.h"
#include "tests/game/support/GameHarness.h"

class FirstRun {
 public:
  static constexpr const char* TutorialMask = "Tutorial/mask/maskButton";

  explicit FirstRun(GameHarness& harness) : _harness(harness) {}

  // The save of a player who accepted the privacy policy and walked the whole tutorial.
  static UserStorage SaveAfterTheTutorial();

  // A returning player with `save` on the server (by default one past the whole tutorial), booted
  // into the hub: the first boot signs her in, the save is put in place, the second boot loads it.
  void BootReturningPlayer(const UserStorage& save = SaveAfterTheTutorial());

  Game& game() { return _harness.CurrentGame(); }
  bool Shown(const std::string& path);
  bool WaitShown(const std::string& path, double timeout = 10);
  void TapWhenShown(const std::string& path);

  // Boots a new player and taps through the privacy popup, the greeting, the choice of her and
  // the gifts step, which buys the first gift.
  void BuyTheFirstGift();
  // The dialogue node a gift opened: the answers step (on the first node), the answer, and
  // continue back to the hub.
  void AnswerTheNode(int answer, bool withTheAnswersStep = true);
  // The hub's gallery step opens the gallery; its steps open the first thumbnail and close it;
  // the gallery's back button returns to the hub.
  void WalkTheGallery();

 private:
  GameHarness& _harness;
};
