#pragma once
// A frame loop on a manual clock that collects what its error handler reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/ManualFrameLoop.h"

namespace engine::testing {

class LoopFixture : public ::testing::Test {
 protected:
  LoopFixture() {
    loop.SetErrorHandler([this](const std::string& message) { errors.push_back(message); });
  }

  ManualClock clock;
  ManualFrameLoop loop{clock};
  std::vector<std::string> errors;
};

// Sets a flag when destroyed: shows that a coroutine frame holding it has gone.
struct Probe {
  bool* destroyed;
  ~Probe() { *destroyed = true; }
};

}  // namespace engine::testing
