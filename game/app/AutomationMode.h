#pragma once
// The game under the automation line protocol: the driver's commands reach this run's loop,
// canvas, save record and application notifications.
//
//   Game game(options);
//   game.Start();
//   return AutomationMode(game).Run(std::cin, std::cout);

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/automation/AutomationHost.h"
#include "engine/render/SoftwareRenderer.h"
#include "game/app/Game.h"

class AutomationMode : public engine::AutomationHost {
 public:
  explicit AutomationMode(Game& game);

  // Answers the commands of `in` on `out` until `quit` or the end of input; input that ends
  // without `quit` quits the game as the operating system would. Returns the exit code.
  int Run(std::istream& in, std::ostream& out);

  engine::ManualFrameLoop& Loop() override { return _game.Loop(); }
  engine::Node& Root() override { return _game.Canvas(); }
  bool Screenshot(const std::string& file) override;
  // A finger dragged across the middle of the canvas, through the swipe detector; throws
  // std::invalid_argument for a direction other than "Left" or "Right".
  void Swipe(std::string_view direction) override;
  void Key(const std::string& name) override { _game.PressKey(name); }
  std::string SaveJson() override;
  void Focus(bool focused) override;
  void Pause(bool paused) override;
  void Quit() override;


 private:
  Game& _game;
};
