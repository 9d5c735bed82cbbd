#pragma once
// With --boot-report, the boot's two milestones as lines on stdout for scripts/bench-boot: the
// first frame on screen and the main scene shown, each with the steady clock (seconds since the
// machine's boot, the same clock a parent process reads), the process's CPU time so far (every
// thread, the in-process server's too) and the game time so far:
//
//   heartline: boot first-frame clock 4711.250031 s cpu 41.20 ms game 0.017 s
//
// Headless, the main scene counts as shown when the boot releases the game; in the window, once
// the frame after that release is on screen.

#include <cstdio>

#include "engine/bus/Bus.h"
#include "game/app/Game.h"

class BootReport {
 public:
  enum class Shown { OnRelease, OnNextFrame };

  // Subscribes to the boot's release of the game; the lines go to `out`.
  BootReport(Game& game, Shown shown, std::FILE* out = stdout);

  // The window has presented a frame (called after each one).
  void FramePresented();
  bool MainSceneShown() const { return _mainSceneShown; }

  // The CPU time this process has used so far, in milliseconds.
  static double ProcessCpuMs();

 private:
  void Write(const char* milestone) const;

  Game& _game;
  Shown _shown;
  std::FILE* _out;
  engine::Subscription _release;
  bool _released = false;
  bool _firstFrame = false;
  bool _mainSceneShown = false;
};
