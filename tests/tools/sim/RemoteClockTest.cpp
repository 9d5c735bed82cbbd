/*
 * Runs sim::RemoteClock against a real server and asks that server over HTTP what time it has.
 * Constructing the clock sets the server to the start time, Follow then moves it forwards or
 * backwards, and a server that refuses or cannot be reached makes the constructor throw
 * sim::SetupError. Each test calls Start first, because the URL comes from the running server.
 */
#include "tools/sim/RemoteClock.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/DateTime.h"
#include "server/Server.h"
#include "tests/engine/data/TempDir.h"
#include "tools/sim/Calendar.h"

namespace {

using namespace std::chrono_literals;

class RemoteClockTest : public testing::Test {
 protected:
  // A heartline-server on a temporary database, its developer clock on or off.
  std::string Start(bool dev) {
    _server = std::make_unique<server::Server>(
        server::ServerOptions{.db = "sqlite:" + (_folder / "heartline.db").string(), .content = HEARTLINE_CONTENT_DIR, .dev = dev});
    _server->Start();
    return _server->BaseUrl();
  }

  // How far the server's time is from `time`.
  std::chrono::seconds Off(const std::string& url, sim::SimulatedTime time) {
    httplib::Client client(url);
    const auto answer = client.Get("/v1/time");
    EXPECT_TRUE(answer && answer->status == 200);
    // The expectation above does not stop the function, so a missing answer must return before it
    // is dereferenced. The huge value makes the caller's check fail as well.
    if (!answer) return std::chrono::seconds::max();
    const auto now = engine::DateTime::ParseExact(nlohmann::json::parse(answer->body)["utc_now"].get<std::string>());
    EXPECT_TRUE(now);
    return std::chrono::duration_cast<std::chrono::seconds>(now->ToTimePoint() - time);
  }

  // Declared before the server so that it is destroyed after it: the database's folder outlives
  // the server using it.
  engine::TempDir _folder;
  std::unique_ptr<server::Server> _server;
};

TEST_F(RemoteClockTest, TheServerAnswersTheSimulatedTime) {
  const std::string url = Start(true);
  const sim::SimulatedTime start = *sim::ParseDay("2031-05-01");
  sim::RemoteClock clock(url, start);
  // The difference is signed, hence the abs; two seconds leave room for the time between setting
  // the clock and asking for it.
  EXPECT_LE(std::chrono::abs(Off(url, start)), 2s);
  // Days on, and back again for the next player.
  clock.Follow(start + 72h + 5min);
  EXPECT_LE(std::chrono::abs(Off(url, start + 72h + 5min)), 2s);
  clock.Follow(start);
  EXPECT_LE(std::chrono::abs(Off(url, start)), 2s);
}

TEST_F(RemoteClockTest, AServerWithoutTheDeveloperClockIsRefused) {
  const std::string url = Start(false);
  try {
    sim::RemoteClock clock(url, *sim::ParseDay("2031-05-01"));
    FAIL() << "taken";
  } catch (const sim::SetupError& error) {
    EXPECT_EQ(std::string(error.what()),
              url + " does not take the developer clock: start heartline-server with --dev on this machine");
  }
}

TEST_F(RemoteClockTest, AServerThatIsNotThereIsSaidSo) {
  const std::string url = Start(true);
  // Started and then stopped, the server leaves a well-formed URL where nothing answers.
  _server->Stop();
  try {
    sim::RemoteClock clock(url, *sim::ParseDay("2031-05-01"));
    FAIL() << "reached";
  } catch (const sim::SetupError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("cannot reach " + url + ": ")) << error.what();
  }
}

}  // namespace
