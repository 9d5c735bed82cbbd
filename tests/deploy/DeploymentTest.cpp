// The deployment: two heartline-server processes on one PostgreSQL database, with the same secrets
// from the environment, and Debian's nginx in front of them with deploy/heartline.conf. One
// player is served across both servers, and nginx's own limits answer before a request reaches
// either. Runs where nginx is installed and HEARTLINE_TEST_POSTGRES is set (scripts/test sets it).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Crypto.h"
#include "tests/deploy/NginxProcess.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/TestStores.h"

namespace {

constexpr const char* AnalyticsKey = "the deployment's analytics key";
constexpr std::size_t ServerBodyLimit = 1 << 20;  // the server's own limit on a request body

// Generous: a save waits for its commit, and the machine may be busy with other tests.
constexpr time_t AnswerLimitSeconds = 60;

std::string DeviceSecret(const std::string& deviceId) { return "secret of " + deviceId; }

// Requests to one base URL (a server, or nginx) as the game and the platform make them.
class Client {
 public:
  explicit Client(const std::string& baseUrl) : _http(baseUrl) {
    _http.set_connection_timeout(AnswerLimitSeconds);
    _http.set_read_timeout(AnswerLimitSeconds);
    _http.set_write_timeout(AnswerLimitSeconds);
  }

  httplib::Result SignIn(const std::string& deviceId) {
    const nlohmann::json device = {{"device_id", deviceId}, {"device_secret", DeviceSecret(deviceId)}};
    return _http.Post("/platform/v1/signin", device.dump(), "application/json");
  }

  // The platform's handshake for a session: the game token the game server gave.
  std::string Handshake(const std::string& session) {
    const auto answer = Answered(_http.Post("/platform/v1/handshake", Bearer(session), "", "application/json"),
                                 "handshake");
    if (answer.at("game_rc") != 200) throw std::runtime_error("handshake: the game server answered " + answer.dump());
    return nlohmann::json::parse(answer.at("message").get<std::string>()).at("token");
  }

  // A game token for the device, signed in and shaken hands through this base URL.
  std::string Token(const std::string& deviceId) {
    return Handshake(Answered(SignIn(deviceId), "sign-in").at("session"));
  }

  httplib::Result PostBody(const std::string& path, const httplib::Headers& headers, const std::string& body) {
    return _http.Post(path, headers, body, "application/json");
  }

  int Save(const std::string& token, const std::string& state) {
    const auto result = PostBody("/v1/save", Bearer(token), nlohmann::json{{"state", state}}.dump());
    return result ? result->status : 0;
  }

  std::optional<std::string> Load(const std::string& token) {
    const auto state = Answered(_http.Get("/v1/save", Bearer(token)), "load").at("state");
    if (state.is_null()) return std::nullopt;
    return state.get<std::string>();
  }

  // The body of a 200 answer, parsed; throws naming the step otherwise.
  static nlohmann::json Answered(const httplib::Result& result, const std::string& step) {
    if (!result) throw std::runtime_error(step + ": no answer (" + httplib::to_string(result.error()) + ")");
    if (result->status != 200) {
      throw std::runtime_error(step + ": " + std::to_string(result->status) + " " + result->body);
    }
    return nlohmann::json::parse(result->body);
  }

  static httplib::Headers Bearer(const std::string& credential) { return {{"Authorization", "Bearer " + credential}}; }

 private:
  httplib::Client _http;
};

std::string Upstream(const ServerProcess& server) { return "127.0.0.1:" + std::to_string(server.Port()); }

class DeploymentTest : public testing::Test {
 protected:
  // Both servers take their secrets from the environment they inherit from this process.
  static void SetUpTestSuite() {
    setenv("HEARTLINE_PLATFORM_SECRET", PlatformSecret().c_str(), 1);
    setenv("HEARTLINE_ANALYTICS_KEY", AnalyticsKey, 1);
  }

  static const std::string& PlatformSecret() {
    static const std::string secret = server::RandomHex(32);
    return secret;
  }

  void SetUp() override {
    const char* postgres = std::getenv("HEARTLINE_TEST_POSTGRES");
    if (postgres == nullptr || *postgres == '\0') {
      GTEST_SKIP() << "HEARTLINE_TEST_POSTGRES is not set: the deployment needs PostgreSQL (run it through "
                      "scripts/with-postgres, as scripts/test does)";
    }
    if (access(NginxProcess::Executable, X_OK) != 0) {
      GTEST_SKIP() << "no " << NginxProcess::Executable << ": the deployment needs Debian's nginx (scripts/setup)";
    }
    const std::string db = server::FreshStoreUri("Postgres", _dir);
    // Started together, as a deployment's servers are, on a database neither has set up yet; with
    // the developer switches on, so that a case can show nginx keeps them from outside.
    const std::vector<std::string> behindNginx = {"--trusted-proxy", "127.0.0.1"};
    auto second = std::async(std::launch::async,
                             [&] { return std::make_unique<ServerProcess>(db, 0, true, behindNginx); });
    _first = std::make_unique<ServerProcess>(db, 0, true, behindNginx);
    _second = second.get();
    _nginx = std::make_unique<NginxProcess>(_dir.Path(), _first->Port(), _second->Port());
  }

  engine::TempDir _dir;
  std::unique_ptr<ServerProcess> _first;
  std::unique_ptr<ServerProcess> _second;
  std::unique_ptr<NginxProcess> _nginx;  // last: stopped before the servers
};

TEST_F(DeploymentTest, ADeviceSessionAndTokenFromOneServerAreAcceptedByTheOther) {
  Client first(_first->BaseUrl());
  Client second(_second->BaseUrl());

  const auto signIn = Client::Answered(first.SignIn("device-1"), "sign-in on the first");
  const std::string token = second.Handshake(signIn.at("session"));  // the first's session
  ASSERT_EQ(first.Save(token, R"({"money": 5})"), 200);                // the second's token
  EXPECT_EQ(second.Load(token), R"({"money": 5})");

  // The device registered through the first is the same player on the second.
  const auto again = Client::Answered(second.SignIn("device-1"), "sign-in on the second");
  EXPECT_EQ(again.at("user_id"), signIn.at("user_id"));
}

TEST_F(DeploymentTest, SavesAlternatingBetweenTheServersAreNeverReadStale) {
  Client first(_first->BaseUrl());
  Client second(_second->BaseUrl());
  const std::string token = first.Token("device-1");

  for (int seq = 1; seq <= 20; ++seq) {
    SCOPED_TRACE("save " + std::to_string(seq));
    Client& saver = seq % 2 == 1 ? first : second;
    Client& reader = seq % 2 == 1 ? second : first;
    const std::string state = nlohmann::json{{"seq", seq}}.dump();
    ASSERT_EQ(saver.Save(token, state), 200);
    EXPECT_EQ(reader.Load(token), state);
  }
}

TEST_F(DeploymentTest, BothServersTakeTheSecretsFromTheEnvironment) {
  const nlohmann::json event = {
      {"event_type", "deploy_test"}, {"time", "2026-12-25 12:00:00"}, {"event_properties", nlohmann::json::object()}};
  const nlohmann::json batch = {{"user_id", "u"}, {"events", nlohmann::json::array({event})}};
  for (const ServerProcess* server : {_first.get(), _second.get()}) {
    SCOPED_TRACE(server->BaseUrl());
    Client client(server->BaseUrl());
    // What the platform calls on whichever server it reaches, with the one secret it knows.
    const auto handshake =
        client.PostBody("/v1/handshake", Client::Bearer(PlatformSecret()), nlohmann::json{{"user_id", "u"}}.dump());
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->status, 200) << handshake->body;
    const auto analytics = client.PostBody("/v1/analytics/events", {{"X-Api-Key", AnalyticsKey}}, batch.dump());
    ASSERT_TRUE(analytics);
    EXPECT_EQ(analytics->status, 200) << analytics->body;
  }
}

TEST_F(DeploymentTest, ThroughNginxAPlayersRequestsAreSpreadOverBothServers) {
  Client nginx(_nginx->BaseUrl());
  const std::string token = nginx.Token("device-1");

  constexpr int Saves = 10;
  for (int seq = 1; seq <= Saves; ++seq) {
    SCOPED_TRACE("save " + std::to_string(seq));
    const std::string state = nlohmann::json{{"seq", seq}}.dump();
    ASSERT_EQ(nginx.Save(token, state), 200);
    EXPECT_EQ(nginx.Load(token), state);
  }

  std::set<std::string> upstreams;
  for (const auto& entry : _nginx->AccessLog("/v1/save", 2 * Saves)) upstreams.insert(entry.upstream);
  EXPECT_EQ(upstreams, (std::set<std::string>{Upstream(*_first), Upstream(*_second)}));
}

TEST_F(DeploymentTest, NginxRefusesABodyOverTheServersLimitItself) {
  Client nginx(_nginx->BaseUrl());
  const std::string token = nginx.Token("device-1");
  // A save body of `padding` bytes more than the smallest one: {"state": "{\"pad\": \"xxx...\"}"}.
  const auto padded = [](std::size_t padding) {
    return nlohmann::json{{"state", R"({"pad": ")" + std::string(padding, 'x') + R"("})"}}.dump();
  };
  const auto body = [&padded](std::size_t size) { return padded(size - padded(0).size()); };

  const auto atLimit = nginx.PostBody("/v1/save", Client::Bearer(token), body(ServerBodyLimit));
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->status, 200) << "a save the server takes must pass nginx: " << atLimit->body;
  const auto overLimit = nginx.PostBody("/v1/save", Client::Bearer(token), body(ServerBodyLimit + 1));
  ASSERT_TRUE(overLimit);
  EXPECT_EQ(overLimit->status, 413);

  const auto entries = _nginx->AccessLog("/v1/save", 2);
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_NE(entries[0].upstream, "-") << "the save at the limit was not passed on";
  EXPECT_EQ(entries[1].upstream, "-") << "the save over the limit reached a server";
}

TEST_F(DeploymentTest, NginxRefusesABurstOfSignInsFromOneAddressItself) {
  Client nginx(_nginx->BaseUrl());
  constexpr int SignIns = 30;
  int refused = 0;
  for (int i = 0; i < SignIns; ++i) {
    const auto answer = nginx.SignIn("burst-device-" + std::to_string(i));
    ASSERT_TRUE(answer);
    if (answer->status == 429) {
      ++refused;
    } else {
      EXPECT_EQ(answer->status, 200) << answer->body;
    }
  }
  EXPECT_GT(refused, 0) << "nginx let a burst of " << SignIns << " sign-ins through";
  EXPECT_LT(refused, SignIns) << "nginx refused the first sign-in";

  for (const auto& entry : _nginx->AccessLog("/platform/v1/signin", SignIns)) {
    EXPECT_EQ(entry.status == 429, entry.upstream == "-") << "a " << entry.status << " from " << entry.upstream;
  }
}

TEST_F(DeploymentTest, NginxKeepsTheServersDeveloperSwitchesFromOutside) {
  const std::string offset = nlohmann::json{{"offset_seconds", 60}}.dump();
  // Every caller is loopback to a server behind nginx, so the switches must stop at nginx.
  const auto direct = Client(_first->BaseUrl()).PostBody("/admin/v1/clock", {}, offset);
  ASSERT_TRUE(direct);
  ASSERT_EQ(direct->status, 200) << "the server's switch is not on: this case shows nothing";
  const auto throughNginx = Client(_nginx->BaseUrl()).PostBody("/admin/v1/clock", {}, offset);
  ASSERT_TRUE(throughNginx);
  EXPECT_EQ(throughNginx->status, 404);
  EXPECT_EQ(_nginx->AccessLog("/admin/v1/clock", 1).at(0).upstream, "-");
}

}  // namespace
