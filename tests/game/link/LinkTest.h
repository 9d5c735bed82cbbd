#pragma once
// Shared fixture of the server-link tests: a manual frame loop, a real HTTP client made instant
// in game time, a scripted server and a clean process-wide state (server clock, current save).

#include <gtest/gtest.h>

#include <functional>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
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

  // The server clock reads `time` now and ticks on with the loop: `loader` fetches it (again), as
  // on start or on a return from the background; the loop's own time (the timers') does not move.
  void ServerTimeIs(DataTimeLoader& loader, engine::DateTime time) {
    // The clock counts its first second as soon as the answer is in.
    server.Reply("GET", "/v1/time", {200, R"({"utc_now": ")" + time.AddSeconds(-1).ToStoredText() + R"("})"});
    bool fetched = false;
    const engine::Subscription watch =
        bus.Subscribe<DateTimeLoaderMessage>([&](const DateTimeLoaderMessage& m) { fetched = m.isSucces; });
    loader.GetCurrentTimer();
    ASSERT_TRUE(RunUntil([&] { return fetched; }, 1));
    ASSERT_EQ(DataTimeLoader::CurrentTime(), time);
  }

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
