// The server's endpoints over real HTTP on loopback, on every test store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/data/DateTime.h"
#include "engine/data/Json.h"
#include "engine/platform/AnalyticsClient.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/TestStores.h"

namespace server {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

// Given to the server through Options() and sent as the bearer of /v1/handshake, the route that
// only the platform may call. It differs from the keys and secrets the tests use elsewhere, so
// finding it in a log is unambiguous.
constexpr char PlatformSecret[] = "platform-secret-of-the-server-tests";
// 65536 bytes, handed to the server as maxBodyBytes. It is small enough for a test to build bodies
// just at and just over the limit in memory.
constexpr std::size_t BodyLimit = 64 * 1024;
// In seconds, the unit of SetClock and of the clock endpoint's offset_seconds.
constexpr std::int64_t Day = 24 * 60 * 60;

// Reads the key from the same content directory the server is started with, so the tests follow an
// edit of the settings. A missing or non-text apiKey throws and fails the test that asked.
std::string ContentKey() {
  return engine::LoadJsonFile(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Settings" / "AnalyticsSettings.json")
      .at("apiKey")
      .get<std::string>();
}

// What one sign-in yields. The two credentials are not interchangeable: session opens only
// /platform/v1/handshake, and token opens /v1/save.
struct Player {
  std::string userId;
  std::string session;
  std::string token;
};

// An empty credential still sends the header, which is a different case from sending no
// Authorization at all.
httplib::Headers Bearer(const std::string& credential) { return {{"Authorization", "Bearer " + credential}}; }

// The state travels as JSON text inside JSON, so the record is dumped twice: {"level_":3} becomes
// {"state":"{\"level_\":3}"}. Passing the object itself would be refused with 400.
std::string SaveBody(const json& record) { return json{{"state", record.dump()}}.dump(); }

// The answer's JSON, when it came with status 200; otherwise the test fails there.
json Ok(const httplib::Result& result, const std::string& what) {
  // Throws where ASSERT_* cannot be used, since those need a function returning void. GoogleTest
  // reports the exception as a failure and ends the test, so no later step runs on a missing
  // answer.
  if (!result) throw std::runtime_error(what + ": " + httplib::to_string(result.error()));
  if (result->status != 200) {
    throw std::runtime_error(what + " answered " + std::to_string(result->status) + ": " + result->body);
  }
  return json::parse(result->body);
}

// A refusal has its status and a body of {"error": "..."}, nothing else.
void ExpectRefused(const httplib::Result& result, int status) {
  // The ASSERT leaves only this helper, not the test that called it, so a caller that goes on to
  // read the result must check it again.
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->status, status) << result->body;
  // With exceptions off, text that is not JSON gives a discarded value. That is not an object, so
  // the next check fails and prints the body instead of throwing.
  const json body = json::parse(result->body, nullptr, false);
  EXPECT_TRUE(body.is_object() && body.size() == 1 && body.contains("error") && body["error"].is_string())
      << result->body;
}

// A refusal for too many requests, with the wait in whole seconds within the limit's minute.
void ExpectTooMany(const httplib::Result& result) {
  ExpectRefused(result, 429);
  // ExpectRefused has already reported a missing answer but could not stop this function; reading
  // a header from it would dereference nothing.
  if (!result) return;
  const std::string wait = result->get_header_value("Retry-After");
  // HTTP also allows a date here, so digits are demanded first. That keeps the std::stoi calls
  // below from throwing on other text.
  ASSERT_TRUE(!wait.empty() && std::all_of(wait.begin(), wait.end(), [](char c) { return std::isdigit(c) != 0; }))
      << "Retry-After: " << wait;
  EXPECT_GE(std::stoi(wait), 1);
  EXPECT_LE(std::stoi(wait), 60);
}

// The events are identical and carry only their type: ("u1", "a", 3) gives user u1 with three
// events of type "a". An empty userId is still sent, as an empty string.
std::string EventBatch(const std::string& userId, const std::string& eventType, std::size_t events = 1) {
  json batch = {{"user_id", userId}, {"events", json::array()}};
  for (std::size_t i = 0; i < events; ++i) batch["events"].push_back({{"event_type", eventType}});
  return batch.dump();
}

// The status code of a request written by hand, for what httplib's client never sends.
int RawStatus(const std::string& baseUrl, const std::string& request) {
  const int port = std::stoi(baseUrl.substr(baseUrl.rfind(':') + 1));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Stays empty when connecting or sending fails, and the function then returns 0, which matches
  // no real status. Otherwise the three digits after the nine characters of "HTTP/1.1 " are the
  // status.
  std::string answer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buffer[512];
    // Reads until the server closes the connection, so the request must ask for "Connection:
    // close"; on a connection kept alive this would go on waiting.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // "HTTP/1.1 200 OK..."
  return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
}

// Each test gets its own fixture with a fresh database of the store kind in GetParam() and a
// running server on it. Tests that need other settings change a copy of Options() and call
// Restart, which keeps the database.
class ServerApiTest : public testing::TestWithParam<std::string> {
 protected:
  // The members are initialised in the order of their declaration, so dir exists by the time uri
  // is built from it, and server and client are set up before Restart resets them.
  ServerApiTest() : uri(FreshStoreUri(GetParam(), dir)) { Restart(Options()); }

  // dev opens the /admin routes that SetClock and the refusal switch need. What is not named here,
  // such as the rate limits and the housekeeping period, keeps the default of ServerOptions.
  ServerOptions Options() const {
    return {.db = uri, .content = HEARTLINE_CONTENT_DIR, .dev = true, .platformSecret = PlatformSecret,
            .maxBodyBytes = BodyLimit};
  }

  // A new server on the test's database, in place of the running one.
  void Restart(const ServerOptions& options) {
    // The old client goes first, then the old server, so two servers never run on the test's
    // database at once. The client is built last, because it takes its address from the new
    // server.
    client.reset();
    server.reset();
    server = std::make_unique<Server>(options);
    server->Start();
    client = std::make_unique<httplib::Client>(server->BaseUrl());
  }

  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    return client->Get(path, headers);
  }
  httplib::Result Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
    return client->Post(path, headers, body, "application/json");
  }

  // Returns the raw result, so that a test can expect either success or a refusal from it.
  httplib::Result SignIn(const std::string& deviceId, const std::string& secret) {
    return Post("/platform/v1/signin", json{{"device_id", deviceId}, {"device_secret", secret}}.dump());
  }

  // A player signed in through the platform and holding a game token, as the game gets one.
  Player SignedIn(const std::string& name) {
    // SignedIn("ann") registers "device-ann" with "secret-ann". Tests sign in again with those
    // names or search the log for them, so changing the pattern means changing those tests.
    const json signIn = Ok(SignIn("device-" + name, "secret-" + name), "sign-in");
    const auto session = signIn.at("session").get<std::string>();
    const json handshake = Ok(Post("/platform/v1/handshake", "", Bearer(session)), "platform handshake");
    // The platform passes on the game's answer as text within its own JSON, hence a second parse
    // to reach the token.
    const json payload = json::parse(handshake.at("message").get<std::string>());
    return {signIn.at("user_id").get<std::string>(), session, payload.at("token").get<std::string>()};
  }

  // What GET /v1/save gives the player as "state".
  json StoredState(const Player& player) { return Ok(Get("/v1/save", Bearer(player.token)), "load").at("state"); }

  // Whether the player's stored state is the one of that save body; told by size, as states are long.
  testing::AssertionResult Holds(const Player& player, const std::string& saveBody) {
    // Both sides are the state as a JSON string, so this compares text exactly: a reordered key or
    // an added space would fail. With nothing saved the stored side is null, which fails too.
    const json stored = StoredState(player);
    const json expected = json::parse(saveBody).at("state");
    if (stored == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the stored state is " << stored.dump().size() << " bytes, not the "
                                       << expected.dump().size() << " of the save";
  }

  // The offset counts from the real time, not from the previous offset: SetClock(0) undoes
  // whatever came before. It works only on a server started with dev.
  void SetClock(std::int64_t offsetSeconds) {
    Ok(Post("/admin/v1/clock", json{{"offset_seconds", offsetSeconds}}.dump()), "clock");
  }

  // Opens the database separately instead of asking the server, so it counts what was really
  // stored and not what an answer claimed.
  std::int64_t StoredEvents() const { return OpenStore(uri)->CountAnalyticsEvents(); }

  // The order of these members matters. They are destroyed from the last up, so the client goes
  // before its server, and the server stops before the directory its database may lie in.
  engine::TempDir dir;
  std::string uri;
  std::unique_ptr<Server> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(ServerApiTest, TheFirstSignInRegistersTheDeviceAndLaterOnesNeedItsSecret) {
  const json first = Ok(SignIn("phone-1", "s3cret"), "first sign-in");
  EXPECT_EQ(first["grade"], 2);
  EXPECT_EQ(first["is_test_user"], false);
  EXPECT_EQ(first["language"], "English");
  EXPECT_EQ(first["environment"], "SANDBOX");

  // The same device and secret give the same user but a new session each time.
  const json again = Ok(SignIn("phone-1", "s3cret"), "second sign-in");
  EXPECT_EQ(again["user_id"], first["user_id"]);
  EXPECT_NE(again["session"], first["session"]);

  // The wrong secret for a known device is refused rather than registered anew. The next line
  // shows that the secret alone identifies nobody: another device with the same one is another
  // user.
  ExpectRefused(SignIn("phone-1", "guess"), 401);
  EXPECT_NE(Ok(SignIn("phone-2", "s3cret"), "other device")["user_id"], first["user_id"]);

  // The last body is otherwise complete. Its number overflows a double, which nlohmann::json
  // reports as out_of_range and not as a parse error, so the server has to turn both into a 400,
  // even for a field it does not use.
  for (const std::string body : {"", "{}", R"({"device_id": "phone-1"})", R"({"device_id": "", "device_secret": "x"})",
                                 R"({"device_id": 7, "device_secret": "x"})", "[]",
                                 R"({"device_id": "phone-1", "device_secret": "s3cret", "n": -1e400})"}) {
    SCOPED_TRACE(body);
    ExpectRefused(Post("/platform/v1/signin", body), 400);
  }
}

TEST_P(ServerApiTest, SignInAndHandshakeGiveATokenThatRoundTripsTheSave) {
  const json signIn = Ok(SignIn("phone", "secret"), "sign-in");

  // Kept as the raw result because a header is read from it below, which Ok does not return.
  const auto handshake = Post("/platform/v1/handshake", "", Bearer(signIn["session"].get<std::string>()));
  const json relayed = Ok(handshake, "platform handshake");
  EXPECT_FALSE(handshake->get_header_value("X-Correlation-Id").empty());
  EXPECT_EQ(relayed["game_rc"], 200);
  const json payload = json::parse(relayed["message"].get<std::string>());
  EXPECT_EQ(payload["user_id"], signIn["user_id"]);
  const auto token = payload["token"].get<std::string>();
  EXPECT_EQ(token.size(), 64u);

  // A player who has never saved gets 200 with a null state, not a 404.
  EXPECT_EQ(Ok(Get("/v1/save", Bearer(token)), "first load"), json({{"state", nullptr}}));

  // Text outside ASCII is included because the state must come back as the same string, through
  // the server and through each store.
  const std::string state = R"({"intValues":{"level_":3},"resourcesValues":{"Money":250},"stringValues":{"name":"Ёлка"}})";
  EXPECT_EQ(Ok(Post("/v1/save", json{{"state", state}}.dump(), Bearer(token)), "save"), json({{"ok", true}}));
  EXPECT_EQ(Ok(Get("/v1/save", Bearer(token)), "load"), json({{"state", state}}));
}

TEST_P(ServerApiTest, APlayerOnlyEverReachesTheirOwnSave) {
  const Player ann = SignedIn("ann");
  const Player bob = SignedIn("bob");
  const json annSave = {{"intValues", {{"level_", 7}}}};
  Ok(Post("/v1/save", SaveBody(annSave), Bearer(ann.token)), "ann saves");

  EXPECT_TRUE(StoredState(bob).is_null());
  // The player comes from the token: naming another one in the body changes nothing.
  const json bobSave = {{"intValues", {{"level_", 1}}}};
  // Bob's request names Ann in both the body and the query string. It is accepted and not refused,
  // so the checks on both saves below are what show where it went.
  const json aimedAtAnn = {{"state", bobSave.dump()}, {"user_id", ann.userId}};
  Ok(Post("/v1/save?user_id=" + ann.userId, aimedAtAnn.dump(), Bearer(bob.token)), "bob saves");

  EXPECT_EQ(json::parse(StoredState(ann).get<std::string>()), annSave);
  EXPECT_EQ(json::parse(StoredState(bob).get<std::string>()), bobSave);
}

TEST_P(ServerApiTest, ARefusedSaveChangesNothingStored) {
  const Player player = SignedIn("ann");
  const std::string saved = SaveBody({{"intValues", {{"level_", 3}}}});
  Ok(Post("/v1/save", saved, Bearer(player.token)), "first save");
  const std::string good = SaveBody({{"intValues", {{"level_", 4}}}});
  // A hundred nested arrays beside a valid state: the nesting alone is what gets this body
  // refused.
  const std::string deep = R"({"state": "{}", "x": )" + std::string(100, '[') + std::string(100, ']') + "}";
  // The padding by itself is as long as the limit, so the JSON around it puts the body over.
  const std::string oversized = SaveBody({{"pad", std::string(BodyLimit, 'x')}});

  struct Case {
    const char* name;
    std::function<httplib::Headers()> headers;
    std::string body;
    int status;
  };
  const auto token = [&] { return Bearer(player.token); };
  const Case cases[] = {
      {"no Authorization", [] { return httplib::Headers{}; }, good, 401},
      {"another scheme", [&] { return httplib::Headers{{"Authorization", "Basic " + player.token}}; }, good, 401},
      {"an empty bearer", [] { return Bearer(""); }, good, 401},
      {"an unknown token", [] { return Bearer(std::string(64, 'a')); }, good, 401},
      {"a platform session", [&] { return Bearer(player.session); }, good, 401},
      {"not JSON", token, R"({"state": )", 400},
      {"a number out of range", token, R"({"state": "{}", "version": 1e400})", 400},
      {"an array", token, "[" + good + "]", 400},
      {"no state", token, "{}", 400},
      {"a null state", token, R"({"state": null})", 400},
      {"a number state", token, R"({"state": 5})", 400},
      {"the object itself", token, R"({"state": {"intValues": {}}})", 400},
      {"state text that is not JSON", token, R"({"state": "intValues"})", 400},
      {"state text of an array", token, R"({"state": "[{}]"})", 400},
      {"state text of a string", token, R"({"state": "\"{}\""})", 400},
      {"state text with more after the object", token, R"({"state": "{} {}"})", 400},
      {"a body nested too deep", token, deep, 400},
      {"a NUL in the state", token, R"({"state": "{\"name\": \"a\u0000b\"}"})", 400},
      {"a NUL escaped in the state's own text", token, R"({"state": "{\"name\": \"a\\u0000b\"}"})", 400},
      {"a NUL in a name of the state", token, R"({"state": "{\"a\\u0000\": 1}"})", 400},
      {"a NUL beside the state", token, R"({"state": "{}", "note": "\u0000"})", 400},
      {"a body over the limit", token, oversized, 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(Post("/v1/save", c.body, c.headers()), c.status);
    // Checked after every case and not once at the end, so that the trace names the request that
    // changed the save. The good body has level 4 where the save has 3, so storing it by mistake
    // would show.
    EXPECT_TRUE(Holds(player, saved));
  }
}

TEST_P(ServerApiTest, TheBodyLimitHoldsForTheBytesThatArrive) {
  const Player player = SignedIn("ann");
  const std::string saved = SaveBody({{"intValues", {{"level_", 3}}}});
  Ok(Post("/v1/save", saved, Bearer(player.token)), "first save");
  const std::string oversized = SaveBody({{"pad", std::string(BodyLimit, 'x')}});

  // Chunked: no Content-Length to refuse up front.
  ExpectRefused(client->Post(
                    "/v1/save", Bearer(player.token),
                    [&](std::size_t, httplib::DataSink& sink) {
                      // With no length given, httplib sends what the provider writes in chunks.
                      // The whole body goes out in one call, and done() ends it.
                      sink.write(oversized.data(), oversized.size());
                      sink.done();
                      return true;
                    },
                    "application/json"),
                413);
  // Compressed: a small Content-Length for a body that grows past the limit.
  client->set_compress(true);
  // A long run of one letter compresses to very little, so only counting the bytes after
  // decompression can find this body too large.
  ExpectRefused(Post("/v1/save", oversized, Bearer(player.token)), 413);
  // The setting stays with the client, and the save at the limit below is meant to go out
  // uncompressed.
  client->set_compress(false);
  EXPECT_TRUE(Holds(player, saved));

  // Up to the limit itself is fine.
  const std::string prefix = R"({"state": "{\"pad\": \")";
  const std::string suffix = R"(\"}"})";
  // Written by hand so that its length is exact: the prefix has 23 characters and the suffix 5,
  // which leaves 65536 - 28 = 65508 for the padding. One more byte would be over the limit.
  const std::string atLimit = prefix + std::string(BodyLimit - prefix.size() - suffix.size(), 'x') + suffix;
  ASSERT_EQ(atLimit.size(), BodyLimit);
  Ok(Post("/v1/save", atLimit, Bearer(player.token)), "save at the limit");
  EXPECT_TRUE(Holds(player, atLimit));
}

// SQLite would keep a NUL where PostgreSQL refuses it: each store must be given the same text.
TEST_P(ServerApiTest, ANulInAnyTextIsRefusedAndStoresNothing) {
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};
  struct Case {
    const char* path;
    std::string body;
    httplib::Headers headers;
  };
  // The cases cover identifiers, the secret, event types, and both the values and the names within
  // event properties. Each body is otherwise acceptable and has the credential its route wants, so
  // 400 can only come from the NUL.
  for (const Case& c : {
           Case{"/platform/v1/signin", R"({"device_id": "phone\u0000", "device_secret": "s"})", {}},
           Case{"/platform/v1/signin", R"({"device_id": "phone", "device_secret": "s\u0000"})", {}},
           Case{"/v1/handshake", R"({"user_id": "u\u00001"})", Bearer(PlatformSecret)},
           Case{"/v1/analytics/events", R"({"user_id": "u\u0000", "events": []})", key},
           Case{"/v1/analytics/events", R"({"user_id": "u", "events": [{"event_type": "a\u0000"}]})", key},
           Case{"/v1/analytics/events",
                R"({"user_id": "u", "events": [{"event_type": "a", "event_properties": {"k": "\u0000"}}]})", key},
           Case{"/v1/analytics/events",
                R"({"user_id": "u", "events": [{"event_type": "a", "event_properties": {"\u0000": 1}}]})", key},
       }) {
    SCOPED_TRACE(c.body);
    ExpectRefused(Post(c.path, c.body, c.headers), 400);
  }
  // The second case names exactly this device, and the first would appear under this name if its
  // text were cut at the NUL. Neither may have registered it.
  EXPECT_FALSE(OpenStore(uri)->FindDevice("phone"));
  EXPECT_EQ(StoredEvents(), 0);

  // A backslash before "u0000" is only text.
  Ok(Post("/v1/analytics/events",
          R"({"user_id": "u", "events": [{"event_type": "a", "event_properties": {"path": "C:\\u0000"}}]})", key),
     "a backslash");
  EXPECT_EQ(StoredEvents(), 1);
}

TEST_P(ServerApiTest, LoadingWantsAValidGameToken) {
  const Player player = SignedIn("ann");
  // The zeros have a real token's length of 64, so that one is refused for being unknown and not
  // for its shape.
  for (const auto& headers : {httplib::Headers{}, Bearer(""), Bearer(std::string(64, '0')), Bearer(player.session)}) {
    ExpectRefused(Get("/v1/save", headers), 401);
  }
}

TEST_P(ServerApiTest, SessionsExpireAfterADayAndGameTokensAfterThirtyDays) {
  const Player player = SignedIn("ann");
  const std::string saved = SaveBody({{"intValues", {{"level_", 3}}}});
  Ok(Post("/v1/save", saved, Bearer(player.token)), "first save");

  // One second past the session's life. The token from the same sign-in has 30 days, so it still
  // loads the save.
  SetClock(Day + 1);
  ExpectRefused(Post("/platform/v1/handshake", "", Bearer(player.session)), 401);
  EXPECT_TRUE(Holds(player, saved));

  SetClock(30 * Day + 1);
  ExpectRefused(Get("/v1/save", Bearer(player.token)), 401);
  // Would empty the save if an expired token could still write; the last check of the test shows
  // it did not.
  ExpectRefused(Post("/v1/save", SaveBody({{"intValues", {}}}), Bearer(player.token)), 401);

  // Refusing an expired token does not delete it: with the clock back, the same token works. This
  // relies on no housekeeping sweep running while the clock is ahead, since a sweep removes
  // expired credentials.
  SetClock(0);
  EXPECT_TRUE(Holds(player, saved));
}

TEST_P(ServerApiTest, TheGameHandshakeWantsThePlatformSecret) {
  const std::string body = json{{"user_id", "someone"}}.dump();
  // One of these is the beginning of the real secret and one is the secret with a letter added, so
  // a comparison of only the shared length would let them in.
  for (const auto& headers : {httplib::Headers{}, Bearer(""), Bearer("platform-secret"),
                              Bearer(std::string(PlatformSecret) + "x")}) {
    ExpectRefused(Post("/v1/handshake", body, headers), 401);
  }
  for (const std::string bad : {"", "{}", R"({"user_id": ""})", R"({"user_id": 12})"}) {
    SCOPED_TRACE(bad);
    ExpectRefused(Post("/v1/handshake", bad, Bearer(PlatformSecret)), 400);
  }

  // No device ever signed in as "someone": the server takes the platform's word for the id and
  // issues a token whose save is still empty.
  const json answer = Ok(Post("/v1/handshake", body, Bearer(PlatformSecret)), "handshake");
  EXPECT_EQ(answer["user_id"], "someone");
  EXPECT_TRUE(Ok(Get("/v1/save", Bearer(answer["token"].get<std::string>())), "load")["state"].is_null());
}

TEST_P(ServerApiTest, ThePlatformHandshakeWantsASession) {
  const Player player = SignedIn("ann");
  // A game token is no session, just as a session is no game token on /v1/save.
  for (const auto& headers : {httplib::Headers{}, Bearer(std::string(64, 'f')), Bearer(player.token)}) {
    ExpectRefused(Post("/platform/v1/handshake", "", headers), 401);
  }
}

// curl -X POST sends neither Content-Length nor a chunked body: that is an empty body.
TEST_P(ServerApiTest, APostWithoutALengthHasAnEmptyBody) {
  const json signIn = Ok(SignIn("device-ann", "secret-ann"), "sign-in");
  // "Connection: close" makes the server end the connection after answering, which RawStatus waits
  // for.
  const std::string request = "POST /platform/v1/handshake HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                              signIn.at("session").get<std::string>() + "\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(RawStatus(server->BaseUrl(), request), 200);
}

TEST_P(ServerApiTest, ASecondServerCannotTakeAPortInUse) {
  ServerOptions second = Options();
  const std::string base = server->BaseUrl();
  second.port = std::stoi(base.substr(base.rfind(':') + 1));
  // The port is claimed in the constructor, so the failure comes before Start is ever called. The
  // fixture's own server holds the port throughout.
  EXPECT_THROW(Server{second}, std::runtime_error);
}

TEST_P(ServerApiTest, ASaveSurvivesARestartOnTheSameDatabase) {
  const Player player = SignedIn("ann");
  const std::string saved = SaveBody({{"intValues", {{"level_", 9}}}});
  Ok(Post("/v1/save", saved, Bearer(player.token)), "save");

  // Nothing but the database is carried over, so the save, the token and the session below must
  // all have been read back from it.
  Restart(Options());

  EXPECT_TRUE(Holds(player, saved));
  Ok(Post("/platform/v1/handshake", "", Bearer(player.session)), "the session still holds");
}

TEST_P(ServerApiTest, TimeIsUtcInBothForms) {
  const json time = Ok(Get("/v1/time"), "time");
  const auto utcNow = engine::DateTime::ParseExact(time.at("utc_now").get<std::string>(), "yyyy-MM-dd HH:mm:ss");
  const auto now = engine::DateTime::ParseExact(time.at("now").get<std::string>(), "yyyy-MM-ddTHH:mm:ssZ");
  ASSERT_TRUE(utcNow && now) << time;
  // Both fields of one answer must name the same second, so the server has to read its clock once
  // for the two.
  EXPECT_EQ(*utcNow, *now);
  const auto machine = engine::DateTime::FromTimePoint(std::chrono::system_clock::now());
  // An hour is ample for a slow run yet less than common zone offsets: local time at +03:00 would
  // be 10800 seconds off. On a machine that itself runs on UTC this cannot tell the two apart.
  EXPECT_LT(std::abs((*utcNow - machine).TotalSeconds()), 3600) << "not UTC: " << time;
}

TEST_P(ServerApiTest, TheDeveloperClockMovesTheServersTime) {
  SetClock(10 * Day);
  const auto ahead = engine::DateTime::ParseExact(Ok(Get("/v1/time"), "time")["utc_now"].get<std::string>());
  ASSERT_TRUE(ahead);
  const auto machine = engine::DateTime::FromTimePoint(std::chrono::system_clock::now());
  // The margin of 0.1 days is 2.4 hours on either side, far more than the request takes.
  EXPECT_GT((*ahead - machine).TotalDays(), 9.9);
  EXPECT_LT((*ahead - machine).TotalDays(), 10.1);

  // The offset must be a whole number in JSON. The last one fits 64 bits but lies some three
  // million years ahead, so the range is checked as well as the type.
  for (const std::string bad : {"{}", R"({"offset_seconds": 1.5})", R"({"offset_seconds": "60"})",
                                R"({"offset_seconds": 99999999999999})"}) {
    SCOPED_TRACE(bad);
    ExpectRefused(Post("/admin/v1/clock", bad), 400);
  }
}

// A simulation hands the server its own clock: the time answered and the sessions' lives follow it.
TEST_P(ServerApiTest, AGivenClockIsTheServersTime) {
  const auto start = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
  // Atomic because the server's threads may read it while the test writes. Shared because the
  // clock function is kept by the server, which belongs to the fixture and outlives this test's
  // local variables.
  auto simulated = std::make_shared<std::atomic<std::int64_t>>(0);
  ServerOptions options = Options();
  options.clock = [start, simulated] { return start + std::chrono::seconds(simulated->load()); };
  Restart(options);
  EXPECT_EQ(Ok(Get("/v1/time"), "time")["utc_now"], "2030-01-01 00:00:00");
  const Player player = SignedIn("on-the-given-clock");
  *simulated = 400 * Day;
  // 400 days are the 365 of 2030 and 35 more: 31 for January, then 4 into February. They are also
  // well past the token's 30 days, hence the refusal below.
  EXPECT_EQ(Ok(Get("/v1/time"), "time")["utc_now"], "2031-02-05 00:00:00");
  ExpectRefused(Get("/v1/save", Bearer(player.token)), 401);
}

TEST_P(ServerApiTest, TheDeveloperClockIsThereOnlyWithDev) {
  ServerOptions options = Options();
  options.dev = false;
  Restart(options);
  // The body is valid, so 404 says that the route does not exist without dev. The time is then
  // read to show that nothing moved: the offset sent was ten days, and less than one is tolerated.
  ExpectRefused(Post("/admin/v1/clock", json{{"offset_seconds", 10 * Day}}.dump()), 404);
  const auto now = engine::DateTime::ParseExact(Ok(Get("/v1/time"), "time")["utc_now"].get<std::string>());
  ASSERT_TRUE(now);
  const auto machine = engine::DateTime::FromTimePoint(std::chrono::system_clock::now());
  EXPECT_LT((*now - machine).TotalDays(), 1);
}

// Behind a proxy on this machine every peer is loopback: the client the proxy names decides.
TEST_P(ServerApiTest, TheDeveloperSwitchesAnswerOnlyCallersOnThisMachineBehindAProxyToo) {
  ServerOptions options = Options();
  // The test's own client connects over loopback, so trusting that address makes it play the
  // proxy, and X-Real-IP then says whom it speaks for.
  options.trustedProxies = {"127.0.0.1"};
  Restart(options);
  const std::string body = json{{"offset_seconds", 60}}.dump();
  ExpectRefused(Post("/admin/v1/clock", body, {{"X-Real-IP", "198.51.100.1"}}), 404);
  // Valid bodies throughout: only the address named in the header turns these calls into 404. A
  // caller from elsewhere gets the same answer as on a server without dev.
  ExpectRefused(Post("/admin/v1/analytics/refuse", json{{"batches", 1}}.dump(), {{"X-Real-IP", "198.51.100.1"}}), 404);
  Ok(Post("/admin/v1/clock", body, {{"X-Real-IP", "127.0.0.1"}}), "a caller on this machine");
  Ok(Post("/admin/v1/clock", body), "the proxy's own call");
}

TEST_P(ServerApiTest, AuthoredFilesAreServedAsTheyAre) {
  struct Case {
    const char* path;
    const char* file;
    const char* type;
  };
  for (const Case& c : {Case{"/v1/shop", "Shop/Catalogue.json", "application/json"},
                        Case{"/v1/slots/combinations", "Slots/Combinations.json", "application/json"},
                        Case{"/privacy", "Pages/Privacy.html", "text/html; charset=utf-8"},
                        Case{"/terms", "Pages/Terms.html", "text/html; charset=utf-8"}}) {
    SCOPED_TRACE(c.path);
    const auto answer = Get(c.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), c.type);
    // Opened as binary so that line endings are left alone and the comparison is byte for byte.
    std::ifstream file(std::filesystem::path(HEARTLINE_CONTENT_DIR) / c.file, std::ios::binary);
    EXPECT_EQ(answer->body, std::string(std::istreambuf_iterator<char>(file), {}));
  }
  ExpectRefused(Get("/v1/nothing"), 404);
}

TEST_P(ServerApiTest, AnalyticsTakesTheKeyAndKeepsEveryEvent) {
  // The second event has neither time nor properties: both are optional, but they are checked for
  // type when present.
  const std::string batch = R"({"user_id": "u1", "events": [
      {"event_type": "loading_game_complete", "time": "2026-12-22 21:44:58", "event_properties": {"step_id": 2}},
      {"event_type": "bank_confirm"}]})";
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};

  ExpectRefused(Post("/v1/analytics/events", batch), 401);
  ExpectRefused(Post("/v1/analytics/events", batch, {{"X-Api-Key", ContentKey() + "0"}}), 401);
  // One of these has a good event before a bad one. The count of 0 afterwards shows that a batch
  // is stored whole or not at all.
  for (const std::string bad : {"", "[]", R"({"events": []})", R"({"user_id": "u1"})",
                                R"({"user_id": "u1", "events": {}})",
                                R"({"user_id": "u1", "events": [{"event_type": "a"}, {"time": "x"}]})",
                                R"({"user_id": "u1", "events": [{"event_type": "a", "event_properties": [1]}]})",
                                R"({"user_id": "u1", "events": [{"event_type": "a", "time": 5}]})"}) {
    SCOPED_TRACE(bad);
    ExpectRefused(Post("/v1/analytics/events", bad, key), 400);
  }
  EXPECT_EQ(StoredEvents(), 0);

  EXPECT_EQ(Ok(Post("/v1/analytics/events", batch, key), "events"), json({{"accepted", 2}}));
  // An empty user_id and an empty list are valid, whereas leaving either out is a 400.
  EXPECT_EQ(Ok(Post("/v1/analytics/events", R"({"user_id": "", "events": []})", key), "no events"),
            json({{"accepted", 0}}));
  EXPECT_EQ(StoredEvents(), 2);
}

// An event is stored as the client wrote it, its properties in the order sent, with its batch's
// user.
TEST_P(ServerApiTest, AnalyticsEventsAreStoredAsSentInOrder) {
  // The names are deliberately not in alphabetical order, and one ends in a space, so that sorting
  // or trimming would show in the stored text.
  const std::string events =
      R"([{"event_type":"tutorial_step_complete","time":"2026-12-22 21:44:58",)"
      R"("event_properties":{"step_id":3,"loading_time ":12}},)"
      R"({"event_type":"exit_app","event_properties":{"screen_name":"Main","time_since_stage_start":4}}])";
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};
  Ok(Post("/v1/analytics/events", R"({"user_id": "u1", "events": )" + events + "}", key), "events");
  Ok(Post("/v1/analytics/events", R"({"user_id": "", "events": [{"event_type": "later"}]})", key), "later");

  const auto stored = OpenStore(uri)->ReadAnalyticsEvents(0, 10);
  ASSERT_EQ(stored.size(), 3u);
  // json sorts the names in an object, so this compares content alone. The order is checked by the
  // next expectation, on the text itself.
  EXPECT_EQ(json::parse(stored[0].event.eventJson).dump(), json::parse(events)[0].dump());
  EXPECT_EQ(stored[0].event.eventJson,
            R"({"event_type":"tutorial_step_complete","time":"2026-12-22 21:44:58",)"
            R"("event_properties":{"step_id":3,"loading_time ":12}})");
  EXPECT_EQ(stored[1].event.eventType, "exit_app");
  EXPECT_EQ(stored[1].event.userId, "u1");
  EXPECT_EQ(stored[2].event.eventType, "later");
  // An event sent before sign-in keeps its empty user; it does not take over the one of the batch
  // before it.
  EXPECT_EQ(stored[2].event.userId, "");
}

// The developer switch refuses the next batches as a service that is down would, then lets them in.
TEST_P(ServerApiTest, TheDeveloperSwitchRefusesTheNextAnalyticsBatches) {
  const std::string batch = R"({"user_id": "u1", "events": [{"event_type": "a"}]})";
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};
  EXPECT_EQ(Ok(Post("/admin/v1/analytics/refuse", R"({"batches": 2})"), "refuse"), json({{"batches", 2}}));

  ExpectRefused(Post("/v1/analytics/events", batch), 401);  // a wrong key takes no refusal
  // Two batches were to be refused. The call with the wrong key did not use one up, so exactly
  // these two get 503 and the third is stored.
  ExpectRefused(Post("/v1/analytics/events", batch, key), 503);
  ExpectRefused(Post("/v1/analytics/events", batch, key), 503);
  EXPECT_EQ(StoredEvents(), 0);
  Ok(Post("/v1/analytics/events", batch, key), "events");
  EXPECT_EQ(StoredEvents(), 1);

  // The count has to be a whole number from 0 up to a cap below 1001. The last one is too large
  // even for an unsigned 64-bit integer.
  for (const std::string bad : {"{}", R"({"batches": -1})", R"({"batches": 1001})", R"({"batches": 1.5})",
                                R"({"batches": 99999999999999999999})"}) {
    SCOPED_TRACE(bad);
    ExpectRefused(Post("/admin/v1/analytics/refuse", bad), 400);
  }
  ServerOptions options = Options();
  options.dev = false;
  Restart(options);
  ExpectRefused(Post("/admin/v1/analytics/refuse", R"({"batches": 1})"), 404);
  Ok(Post("/v1/analytics/events", batch, key), "events");
}

TEST_P(ServerApiTest, AnAnalyticsKeyGivenToTheServerReplacesTheAuthoredOne) {
  ServerOptions options = Options();
  options.analyticsKey = "key-from-the-environment";
  Restart(options);
  const std::string batch = R"({"user_id": "u1", "events": [{"event_type": "a"}]})";
  // The given key takes the place of the authored one and is not accepted beside it.
  ExpectRefused(Post("/v1/analytics/events", batch, {{"X-Api-Key", ContentKey()}}), 401);
  Ok(Post("/v1/analytics/events", batch, {{"X-Api-Key", "key-from-the-environment"}}), "events");
  EXPECT_EQ(StoredEvents(), 1);
}

TEST_P(ServerApiTest, TheLogNamesEachRequestButNoCredential) {
  std::ostringstream logged;
  const auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  // ServerLog() outlives this test, while the sink writes into the local stream above. It must be
  // popped before that stream goes, and popping the last sink removes this one.
  ServerLog().sinks().push_back(sink);

  const Player player = SignedIn("ann");
  Ok(Post("/v1/save", SaveBody({{"intValues", {}}}), Bearer(player.token)), "save");
  // The wrong token begins with the real one, so logging a refused credential would show up in the
  // search below.
  ExpectRefused(Post("/v1/save", "{}", Bearer(player.token + "0")), 401);
  Ok(Post("/v1/handshake", json{{"user_id", "u"}}.dump(), Bearer(PlatformSecret)), "handshake");
  Ok(Post("/v1/analytics/events", R"({"user_id": "u", "events": []})", {{"X-Api-Key", ContentKey()}}), "events");
  Restart(Options());  // the request lines are all written once the server has stopped

  ServerLog().sinks().pop_back();
  const std::string log = logged.str();
  EXPECT_THAT(log, HasSubstr("POST /platform/v1/signin 200"));
  EXPECT_THAT(log, HasSubstr("POST /v1/save 200"));
  EXPECT_THAT(log, HasSubstr("POST /v1/save 401"));
  EXPECT_THAT(log, HasSubstr(" ms"));
  for (const std::string& secret : {player.token, player.session, std::string("secret-ann"),
                                    std::string(PlatformSecret), ContentKey()}) {
    // Twelve characters and not the whole, so that a credential logged in shortened form is found
    // too. "secret-ann" is shorter than that and is searched for whole.
    EXPECT_THAT(log, Not(HasSubstr(secret.substr(0, 12))));
  }
}

// A client's path reaches the log cut short, however long it was.
TEST_P(ServerApiTest, TheLogCutsWhatAClientSent) {
  std::ostringstream logged;
  const auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  ServerLog().sinks().push_back(sink);
  const std::string path = "/v1/" + std::string(5000, 'x');
  ExpectRefused(Get(path), 404);
  // As in the test above, stopping the old server is what guarantees that the request's line has
  // been written before the log is read.
  Restart(Options());
  ServerLog().sinks().pop_back();

  const std::string log = logged.str();
  EXPECT_THAT(log, HasSubstr("GET /v1/xxx"));
  // "/v1/" and 5000 letters make 5004: the line gives the full length of what it cut, and still
  // ends with the status.
  EXPECT_THAT(log, HasSubstr("…(5004 characters) 404"));
  EXPECT_THAT(log, Not(HasSubstr(std::string(1000, 'x'))));
}

TEST_P(ServerApiTest, SignInsAreLimitedPerDeviceAndPerAddress) {
  ServerOptions options = Options();
  // Two sign-ins a minute for one device and three for one address, whatever the devices.
  options.signInRates = {.perAddress = 3, .perSender = 2};
  Restart(options);

  Ok(SignIn("phone-1", "s"), "first sign-in");
  Ok(SignIn("phone-1", "s"), "second sign-in");
  const auto third = SignIn("phone-1", "s");
  // Refused for the device, as the address has had only two before it. It still counts for the
  // address, so the next call is that address's fourth.
  ExpectTooMany(third);
  // 60 seconds shared by two sign-ins is one every 30, rounded up to whole seconds.
  EXPECT_EQ(third->get_header_value("Retry-After"), "30");  // two a minute
  ExpectTooMany(SignIn("phone-2", "s"));  // the address has had its three
  // The limit is applied before the device is looked at, so a refused sign-in registers nothing.
  EXPECT_FALSE(OpenStore(uri)->FindDevice("phone-2"));
}

TEST_P(ServerApiTest, BehindATrustedProxyTheClientIsTheOneItNames) {
  ServerOptions options = Options();
  // A perSender of 0 means no limit per device, not that none may sign in. Only the address can
  // cause the refusals here.
  options.signInRates = {.perAddress = 1, .perSender = 0};
  options.trustedProxies = {"127.0.0.1"};
  Restart(options);
  const auto signIn = [&](const std::string& device, const char* address) {
    return Post("/platform/v1/signin", json{{"device_id", device}, {"device_secret", "s"}}.dump(),
                {{"X-Real-IP", address}});
  };
  Ok(signIn("phone-1", "198.51.100.1"), "first client");
  ExpectTooMany(signIn("phone-2", "198.51.100.1"));
  Ok(signIn("phone-3", "198.51.100.2"), "second client");

  // Unless the peer is trusted, the header names nobody: a client cannot pick its address.
  options.trustedProxies = {};
  Restart(options);
  Ok(signIn("phone-4", "198.51.100.3"), "a client");
  // Without trust both calls count for the loopback peer, though their headers differ, so the
  // second is over its limit of one.
  ExpectTooMany(signIn("phone-5", "198.51.100.4"));

  options.trustedProxies = {"nginx"};
  // Proxies are given as addresses; a host name is rejected in the constructor, before the server
  // starts.
  EXPECT_THROW(Server{options}, std::invalid_argument);
}

TEST_P(ServerApiTest, AnalyticsBatchesAreLimitedPerPlayerAndPerAddress) {
  ServerOptions options = Options();
  options.analyticsRates = {.perAddress = 4, .perSender = 2};
  Restart(options);
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};

  Ok(Post("/v1/analytics/events", EventBatch("u1", "a"), key), "first batch");
  Ok(Post("/v1/analytics/events", EventBatch("u1", "b"), key), "second batch");
  // The third for u1 is over the player's two. It still counts for the address, so the batch
  // before sign-in is the fourth and last allowed, and the one after it the fifth. Batches a, b
  // and d are stored.
  ExpectTooMany(Post("/v1/analytics/events", EventBatch("u1", "c"), key));
  // Before sign-in there is no player: only the address counts them.
  Ok(Post("/v1/analytics/events", EventBatch("", "d"), key), "a batch before sign-in");
  ExpectTooMany(Post("/v1/analytics/events", EventBatch("", "e"), key));
  EXPECT_EQ(StoredEvents(), 3);
}

TEST_P(ServerApiTest, AnAnalyticsBatchHoldsAtMostItsCap) {
  ServerOptions options = Options();
  options.maxEventsPerBatch = 3;
  Restart(options);
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};

  // A batch over the cap is refused whole; its first three events are not kept.
  ExpectRefused(Post("/v1/analytics/events", EventBatch("u1", "a", 4), key), 413);
  EXPECT_EQ(StoredEvents(), 0);
  Ok(Post("/v1/analytics/events", EventBatch("u1", "a", 3), key), "a batch at the cap");
  EXPECT_EQ(StoredEvents(), 3);
}

// The game signs in on each start and, back after an outage, sends its whole queue of events at
// once, batch after batch: the default limits take that.
TEST_P(ServerApiTest, APlayersOwnUseStaysWithinTheDefaultLimits) {
  // Only the database and the content are given, so limits and caps are those of a default server.
  // Options() would bring the small body limit of these tests.
  Restart({.db = uri, .content = HEARTLINE_CONTENT_DIR});
  const Player player = SignedIn("ann");
  // With the sign-in inside SignedIn this makes six within moments, all of which must pass.
  for (int start = 0; start < 5; ++start) Ok(SignIn("device-ann", "secret-ann"), "a later start");

  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};
  // Whole batches only: the count at the end equals MaxQueue just when MaxQueue is a multiple of
  // MaxBatch.
  constexpr std::size_t batches = engine::AnalyticsClient::MaxQueue / engine::AnalyticsClient::MaxBatch;
  for (std::size_t i = 0; i < batches; ++i) {
    Ok(Post("/v1/analytics/events", EventBatch(player.userId, "e", engine::AnalyticsClient::MaxBatch), key),
       "batch " + std::to_string(i));
  }
  EXPECT_EQ(StoredEvents(), static_cast<std::int64_t>(engine::AnalyticsClient::MaxQueue));
}

TEST_P(ServerApiTest, ExpiredCredentialsAndOldAnalyticsEventsArePurged) {
  ServerOptions options = Options();
  // A sweep every 10 ms, so that one comes soon after the clock is moved.
  options.housekeepingPeriod = std::chrono::milliseconds(10);
  options.analyticsRetentionDays = 90;
  Restart(options);
  const Player player = SignedIn("ann");
  Ok(Post("/v1/save", SaveBody({{"intValues", {{"level_", 3}}}}), Bearer(player.token)), "save");
  const httplib::Headers key = {{"X-Api-Key", ContentKey()}};
  Ok(Post("/v1/analytics/events", EventBatch(player.userId, "old"), key), "old event");
  SetClock(60 * Day);
  Ok(Post("/v1/analytics/events", EventBatch(player.userId, "recent"), key), "recent event");
  // The old event is now 100 days old, over the 90 kept, and the recent one 40. The session's day
  // and the token's 30 days are long over.
  SetClock(100 * Day);

  // Asked at time 0, a credential still stored is found.
  const auto store = OpenStore(uri);
  // Asking as of time 0 takes expiry out of the question: no user found means that the row is
  // gone, not merely out of date. The store knows credentials by their SHA-256, so the lookup
  // hashes them.
  const auto purged = [&] {
    return !store->FindCredentialUser(CredentialKind::GameToken, Sha256Hex(player.token), 0) &&
           !store->FindCredentialUser(CredentialKind::PlatformSession, Sha256Hex(player.session), 0) &&
           store->CountAnalyticsEvents() == 1;
  };
  // The sweep runs on its own in the server, so the test polls for it. steady_clock is not touched
  // by SetClock, and 30 seconds bound the wait when nothing is purged.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!purged() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(purged());
  EXPECT_EQ(store->ReadAnalyticsEvents(0, 10).at(0).event.eventType, "recent");
  EXPECT_TRUE(store->LoadSave(player.userId));  // saves are never purged
}

// More rows than one delete takes, all due when the server starts: its first sweep takes them all.
TEST_P(ServerApiTest, TheFirstSweepPurgesEverythingDueInSteps) {
  {
    const auto store = OpenStore(uri);
    store->AddCredential(CredentialKind::GameToken, "dead-token", "u1", 1);
    // Dated 1 second after the epoch, like the credential's expiry above, so everything is overdue
    // by decades. The inner block closes this store before the server is replaced.
    store->AddAnalyticsEvents(std::vector<AnalyticsEvent>(20'001, {"u1", "old", "{}", 1}));
  }
  ServerOptions options = Options();
  // A second sweep would come an hour later, far past the 30 seconds waited below, so the first
  // one has to do all the work.
  options.housekeepingPeriod = std::chrono::hours(1);
  Restart(options);

  const auto store = OpenStore(uri);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (store->CountAnalyticsEvents() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(store->CountAnalyticsEvents(), 0);
  // The loop above waits only for the events, so the credential must be gone by the time the last
  // of them is. It expires at 1, so asking at 0 would find it if it were still there.
  EXPECT_FALSE(store->FindCredentialUser(CredentialKind::GameToken, "dead-token", 0));
}

// Puts the store's kind in place of the index in each test's name. GoogleTest wants such names
// unique and made of letters, digits and underscores, which binds what TestStoreKinds() may
// return.
std::string StoreName(const testing::TestParamInfo<std::string>& info) { return info.param; }

// Runs every test above once for each kind of store, which the fixture receives through
// GetParam().
INSTANTIATE_TEST_SUITE_P(Stores, ServerApiTest, testing::ValuesIn(TestStoreKinds()), StoreName);

}  // namespace
}  // namespace server
