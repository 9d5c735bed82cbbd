#pragma once
// A whole game on the manual clock, with its in-process server, played to the moments the frame
// benchmarks measure. The player is a returning one past the tutorial, with wallets deep enough
// for the wheel to turn for the whole run:
//
//   PlayedGame played;                    // booted into the hub
//   played.TapWhenShown("Main/rouletteButton");
//   for (auto _ : state) played.Update(); // one frame's update and its draw list
//
// Steps that do not come throw std::runtime_error: a benchmark reports it and skips.

#include <filesystem>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Node.h"
#include "engine/ui/Pointer.h"
#include "game/app/Game.h"

class PlayedGame {
 public:
  PlayedGame();
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;
  ~PlayedGame();

  Game& game() { return *_game; }

  // One frame as the game loop runs it: the loop's update, then the canvas's draw list.
  engine::DrawList Update();
  // Frames for `seconds` of game time, their draw lists unused.
  void Advance(double seconds) { _game->Advance(seconds); }

  bool Shown(const std::string& path);
  void WaitShown(const std::string& path, double timeout = 10);
  // The node a path names, of the type given; throws when it is missing or of another type.
  template <class T>
  T& Find(const std::string& path) {
    T* node = dynamic_cast<T*>(_game->Canvas().Find(path));
    if (!node) throw std::runtime_error("not found: " + path);
    return *node;
  }

  // A finger on a node's centre through real hit testing, once it is shown.
  void TapWhenShown(const std::string& path);
  // A finger held on a node's centre for `seconds` of frames, then lifted.
  void HoldWhenShown(const std::string& path, double seconds);

 private:
  engine::Vec2 ReachableCentre(const std::string& path);
  void BootReturningPlayer();

  std::filesystem::path _folder;
  std::unique_ptr<Game> _game;
  std::unique_ptr<engine::Pointer> _finger;
};
