#pragma once
// Opens the cheat menu in development runs: on the key F12, and on five taps within three seconds
// on a hidden spot in the hub's top-left corner, above the counters, where no control of the hub
// lies and the tutorial points at nothing. The spot is an invisible button added to the hub's
// root as its last child, so nothing of the hub covers it:
//
//   Main/cheatMenuCorner
//
// Made by the app once the screens exist (it needs the hub's root on the canvas).

#include <deque>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

class CheatMenuOpener {
 public:
  static constexpr const char* Key = "F12";
  static constexpr int Taps = 5;
  static constexpr double TapsWithin = 3.0;  // seconds from the first of the taps to the last

  // Throws std::logic_error when the canvas holds no hub yet.
  CheatMenuOpener(engine::Bus& bus, engine::FrameLoop& loop, engine::Canvas& canvas);
  CheatMenuOpener(const CheatMenuOpener&) = delete;
  CheatMenuOpener& operator=(const CheatMenuOpener&) = delete;

  engine::Button& cornerButton;

 private:
  void OnCornerTap();
  void Open();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  std::deque<double> _taps;  // the times of the latest taps, oldest first
  engine::DisposableBag _subscriptions;
};
