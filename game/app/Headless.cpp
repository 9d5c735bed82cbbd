/*
 * Boots a game unattended and turns the outcome into an exit code. Two bus subscriptions note
 * which message ended the boot, frames run until one arrives or the limit passes, and a quit then
 * uploads what is left. The summary is printed only when both steps succeed; either failure is
 * logged and returns 1.
 */
#include "game/app/Headless.h"

#include <cstdio>
#include <string>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "protocol/ResourceType.h"
#include "game/core/UserStorage.h"
#include "game/core/StartupMessages.h"

namespace {

// "Money 500, Energy 100, Crystals 20": what the player holds, as the save has it.
std::string WalletText() {
  std::string text;
  for (const auto& [type, amount] : UserStaticStorage::Current()->resourcesValues) {
    if (!text.empty()) text += ", ";
    text += engine::Format("{0} {1}", ToString(type), amount);
  }
  return text.empty() ? "empty" : text;
}

}  // namespace

int RunHeadless(Game& game, double bootLimit) {
  // Declared before the subscriptions, whose handlers write to it by reference. They stay active
  // during the quit, so a later message replaces the text.
  const char* reached = nullptr;
  engine::DisposableBag subscriptions;
  subscriptions += game.Bus().Subscribe<ShowPrivacyPolicyPopup>(
      [&](const ShowPrivacyPolicyPopup&) { reached = "the privacy popup (ShowPrivacyPolicyPopup)"; });
  subscriptions += game.Bus().Subscribe<LoadMainSceneMessage>(
      [&](const LoadMainSceneMessage&) { reached = "the main scene (LoadMainSceneMessage)"; });

  // Started only after subscribing, so that no message published during the start is missed.
  game.Start();
  if (!game.AdvanceUntil([&] { return reached != nullptr; }, bootLimit)) {
    engine::Log::Error(engine::Format(
        "the boot reached neither the privacy popup nor the main scene within {0} s of game time", bootLimit));
    game.Quit(0);  // the server never answered the boot: nothing would reach it by waiting
    return 1;
  }
  // Read before the quit, whose own frames move the clock on.
  const double bootTime = game.Loop().Time();
  if (!game.Quit()) {
    engine::Log::Error("the save or the analytics events were left unsent when the game quit");
    return 1;
  }
  std::printf("heartline: headless boot reached %s after %.2f s of game time; server %s\n", reached, bootTime,
              game.ServerUrl().c_str());
  std::printf("heartline: wallet %s\n", WalletText().c_str());
  return 0;
}
