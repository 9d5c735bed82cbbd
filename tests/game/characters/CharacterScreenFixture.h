#pragma once
// A character screen on a test's canvas, made as loading makes it once the save is in (Construct
// with the character services, Awake, Hide, Start), and looked at and tapped through its own
// root: Tap("backButton") taps "<root>//backButton" as a finger would.
//
//   class UpgradesScreenTest : public CharacterScreenFixture<UpgradesScreen> { ... };
//   Make(); Open(); Tap("Gift.Flowers_Buy_Button");

#include <string>
#include <utility>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/screens/Tap.h"

template <class Screen>
class CharacterScreenFixture : public CharacterFixture {
 protected:
  explicit CharacterScreenFixture(std::vector<NpcSettings> characters = SmallCast())
      : CharacterFixture(std::move(characters)) {}

  void Make() {
    LoadSaves();
    screen.Construct(controller, userData, tutorial, settings);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }
  // Shows the screen; the messages seen so far are forgotten.
  void Open() {
    bus.Publish(ChangeScreenMessage{screen.screenId, true});
    messages.Clear();
  }

  engine::Node* Find(const std::string& name) { return canvas.Find(Path(name)); }
  void Tap(const std::string& name) { ::Tap(canvas, Path(name)); }
  bool Shown(const std::string& name) {
    engine::Node* node = Find(name);
    return node && node->ActiveInHierarchy();
  }
  std::string Text(const std::string& name) { return canvas.Find<engine::Text>(Path(name))->text; }
  // Whether a tap on the node's centre would press it.
  bool Pressable(const std::string& name) {
    engine::Node* node = Find(name);
    const engine::Rect rect = node->WorldRect();
    return engine::ButtonAt(canvas, {rect.x + rect.w / 2, rect.y + rect.h / 2}) == node;
  }
  std::string Path(const std::string& name) const { return std::string(ToString(screen.screenId)) + "//" + name; }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  GameSettings settings;
  TutorialProvider tutorial{settings, bus};
  Screen screen{canvas, bus, loop};
};
