/*
 * Prints each boot milestone once, driven by the release message from the bus and by the calls
 * after presented frames; the flags both share decide which of them writes the main-scene line.
 */
#include "game/app/BootReport.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "game/core/StartupMessages.h"

namespace {

double Milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

}  // namespace

BootReport::BootReport(Game& game, Shown shown, std::FILE* out) : _game(game), _shown(shown), _out(out) {
  _release = game.Bus().Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) {
    if (std::exchange(_released, true)) return;
    if (_shown == Shown::OnRelease) {
      // Set here too, so that a later FramePresented does not write the line again.
      _mainSceneShown = true;
      Write("main-scene");
    }
  });
}

void BootReport::FramePresented() {
  if (!std::exchange(_firstFrame, true)) Write("first-frame");
  // The release is tested first: otherwise a frame before it would set the flag and the line would
  // never come.
  if (_released && !std::exchange(_mainSceneShown, true)) Write("main-scene");
}

double BootReport::ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

void BootReport::Write(const char* milestone) const {
  const double clock =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(_out, "heartline: boot %s clock %.6f s cpu %.2f ms game %.3f s\n", milestone, clock, ProcessCpuMs(),
               _game.Loop().Time());
  // Output to a pipe is normally block-buffered; the flush lets a reading process see the line at
  // once.
  std::fflush(_out);
}
