#pragma once
// Shared fixture of the server-link tests: a manual frame loop, a real HTTP client made instant
// in game time, a scripted server and a clean process-wide state (server clock, current save).

#include <gtest/gtest.h>

#include <functional>

#include "engine/bus/Bus.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/core/UserStorage.h"
#include "game/core/GameSettings.h"
#include "game/core/ServerAddress.h"
#include "game/startup/ProcessState.h"
#include "tests/game/link/ScriptedServer.h"

// Settings whose save address is the server's own save endpoint.
inline GameSettings SaveSettings() {
  GameSettings settings;
  settings.userStorageURL = "/v1/save";
  return settings;
}

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() { http.SetInstantDelivery(true); }

  void SetUp() override { ProcessState::Reset(); }
  void TearDown() override { ProcessState::Reset(); }

  // Runs frames until `done` holds (true) or `seconds` of game time have passed (false).
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    const double end = loop.Time() + seconds;
    while (!done()) {
      if (loop.Time() >= end) return false;
      loop.Advance(engine::kDefaultFrameStep);
    }
    return true;
  }

  // Lets every request in flight be answered and handled.
  void Settle() { loop.Advance(0.1); }

  ScriptedServer server;  // outlives the client, so no connection is left open on it
  ServerAddress address{server.BaseUrl()};
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::HttpClient http{loop};
  engine::Bus bus;
  engine::LogCapture log;
};

template <class Param>
class LinkTestWithParam : public LinkTest, public ::testing::WithParamInterface<Param> {};
