// The server's HTTP layer over real sockets: what it answers to requests a normal client never
// sends, and how it bounds what one connection can take.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/Http.h"
#include "server/Server.h"
#include "tests/engine/data/TempDir.h"
#include "tests/support/RawConnection.h"

namespace server {
namespace {

using namespace std::chrono_literals;

// How long a test waits for the server at most, so that a fault fails the test instead of hanging it.
constexpr auto Patience = 10s;
constexpr std::size_t BodyLimit = 4096;

TEST(HttpTest, OnlyLoopbackAddressesAreLoopback) {
  struct Case {
    const char* address;
    bool loopback;
  };
  for (const Case& c :
       {Case{"127.0.0.1", true}, Case{"127.8.9.10", true}, Case{"::1", true}, Case{"::ffff:127.0.0.1", true},
        Case{"10.0.0.1", false}, Case{"128.0.0.1", false}, Case{"192.168.1.2", false}, Case{"::ffff:10.0.0.1", false},
        Case{"fe80::1", false}, Case{"::", false}, Case{"localhost", false}, Case{"", false}}) {
    EXPECT_EQ(IsLoopback(c.address), c.loopback) << c.address;
  }
}

bool HasLine(const std::optional<std::string>& answer, std::string_view line) {
  return answer && answer->find("\r\n" + std::string(line) + "\r\n") != std::string::npos;
}

std::string Get(std::string_view path, std::string_view extraHeaders = "") {
  return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extraHeaders) + "\r\n";
}

class HttpServerTest : public testing::Test {
 protected:
  void Start(const ConnectionLimits& limits = {}) {
    server = std::make_unique<Server>(ServerOptions{.db = "sqlite:" + (dir / "heartline.db").string(),
                                                    .content = HEARTLINE_CONTENT_DIR,
                                                    .maxBodyBytes = BodyLimit,
                                                    .connections = limits});
    port = server->Start();
  }

  engine::TempDir dir;
  std::unique_ptr<Server> server;
  int port = 0;
};

TEST_F(HttpServerTest, AHeadPastItsCapIsAnswered431AndTheConnectionClosed) {
  const ConnectionLimits limits{.maxHeadBytes = 2048, .maxHeaderCount = 20};
  Start(limits);
  // Host is one of the headers.
  const auto headers = [](int count, std::size_t valueBytes) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "X-" + std::to_string(i) + ": " + std::string(valueBytes, 'a') + "\r\n";
    return lines;
  };
  struct Case {
    const char* name;
    std::string headers;
    int status;
  };
  for (const Case& c : {Case{"at the count", headers(19, 1), 200}, Case{"one header too many", headers(20, 1), 431},
                        Case{"under the bytes", headers(10, 150), 200}, Case{"over the bytes", headers(15, 150), 431},
                        // as a hostile client sends it: far past the cap, in one go
                        Case{"a flood", headers(20'000, 1), 431}}) {
    SCOPED_TRACE(c.name);
    RawConnection connection(port, Patience);
    ASSERT_TRUE(connection.Send(Get("/v1/time", c.headers)));
    const auto answer = connection.Answer();
    EXPECT_EQ(Status(answer), c.status) << answer.value_or("no answer");
    if (c.status == 431) {
      EXPECT_TRUE(HasLine(answer, "Connection: close"));
      EXPECT_TRUE(connection.Ends());
    }
  }
}

// One header line now and then keeps the connection busy but never finishes the head.
TEST_F(HttpServerTest, AClientTooSlowToSendItsHeadIsCut) {
  Start({.headDeadline = 300ms});
  RawConnection connection(port, Patience);
  ASSERT_TRUE(connection.Send("GET /v1/time HTTP/1.1\r\n"));
  const auto giveUp = std::chrono::steady_clock::now() + Patience;
  bool cut = false;
  for (int i = 0; !cut && std::chrono::steady_clock::now() < giveUp; ++i) {
    std::this_thread::sleep_for(50ms);
    cut = !connection.Send("X-Slow-" + std::to_string(i) + ": 1\r\n");
  }
  EXPECT_TRUE(cut || connection.Ends());
  EXPECT_EQ(connection.Answer(), std::nullopt);
}

TEST_F(HttpServerTest, AKeptAliveConnectionClosesAfterItsRequestCount) {
  Start({.requestsPerConnection = 3});
  RawConnection connection(port, Patience);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(connection.Send(Get("/v1/time")));
    const auto answer = connection.Answer();
    EXPECT_EQ(Status(answer), 200);
    EXPECT_EQ(HasLine(answer, "Connection: close"), i == 3) << answer.value_or("");
  }
  EXPECT_TRUE(connection.Ends());
}

TEST_F(HttpServerTest, AKeptAliveConnectionIdleTooLongIsClosed) {
  Start({.keepAliveTimeout = 200ms});
  RawConnection connection(port, Patience);
  ASSERT_TRUE(connection.Send(Get("/v1/time")));
  EXPECT_EQ(Status(connection.Answer()), 200);
  EXPECT_TRUE(connection.Ends());
}

// Each slow client holds a connection with a head it never finishes; none may hold a worker.
TEST_F(HttpServerTest, OthersAreAnsweredWhileManySlowClientsHoldConnections) {
  Start();
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port, Patience));
    ASSERT_TRUE(slow.back()->Send("GET /v1/time HTTP/1.1\r\nX-Slow: 1\r\n"));
  }
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(Patience).count());
  for (int i = 0; i < 3; ++i) {
    const auto answer = client.Get("/v1/time");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
  }
}

// The limit holds for the bytes that arrive: a declared length over it is refused before the body
// is sent, and a chunked body as soon as its chunks pass it.
TEST_F(HttpServerTest, ABodyPastTheLimitIsAnswered413BeforeItEnds) {
  Start();
  const std::string chunk = std::string("400\r\n") + std::string(0x400, 'x') + "\r\n";
  struct Case {
    const char* name;
    std::string head;
    std::string body;  // never the whole body
  };
  for (const Case& c : {Case{"by its Content-Length", "Content-Length: " + std::to_string(BodyLimit + 1) + "\r\n", ""},
                        Case{"chunked", "Transfer-Encoding: chunked\r\n", chunk + chunk + chunk + chunk + chunk}}) {
    SCOPED_TRACE(c.name);
    RawConnection connection(port, Patience);
    ASSERT_TRUE(connection.Send("POST /v1/save HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.head + "\r\n" + c.body));
    const auto answer = connection.Answer();
    EXPECT_EQ(Status(answer), 413) << answer.value_or("no answer");
    EXPECT_TRUE(connection.Ends());
  }
}

TEST_F(HttpServerTest, MethodsARouteDoesNotTakeAreAnswered405AndHeadIsGetWithoutTheBody) {
  Start();
  struct Case {
    std::string request;
    int status;
    const char* line;
  };
  const std::string post = "POST /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  for (const Case& c :
       {Case{post, 405, "Allow: GET, HEAD"},
        Case{"DELETE /v1/save HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "Allow: GET, HEAD, POST"},
        Case{"BREW /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405, "Allow: GET, HEAD"},
        Case{"BREW /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 404, "Content-Type: application/json"},
        Case{"GET nothing HTTP/1.1\r\n\r\n", 404, "Content-Type: application/json"},
        Case{"GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Broken\r\n\r\n", 400, "Connection: close"}}) {
    SCOPED_TRACE(c.request);
    RawConnection connection(port, Patience);
    ASSERT_TRUE(connection.Send(c.request));
    const auto answer = connection.Answer();
    EXPECT_EQ(Status(answer), c.status);
    EXPECT_TRUE(HasLine(answer, c.line)) << answer.value_or("no answer");
  }

  RawConnection connection(port, Patience);
  ASSERT_TRUE(connection.Send("HEAD /v1/shop HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + Get("/v1/time")));
  connection.ExpectHeadOnly(true);
  const auto head = connection.Answer();
  EXPECT_EQ(Status(head), 200);
  EXPECT_FALSE(HasLine(head, "Content-Length: 0")) << head.value_or("no answer");
  connection.ExpectHeadOnly(false);
  // The next answer follows right after the head: no body was sent.
  const auto next = connection.Answer();
  EXPECT_EQ(Status(next), 200);
  EXPECT_NE(next.value_or("").find("utc_now"), std::string::npos) << next.value_or("no answer");
}

// Handed over in-process, a request meets the routes, limits and handlers a connection would.
TEST_F(HttpServerTest, AnInProcessRequestIsAnsweredAsOneOverTheNetwork) {
  Start({.maxHeaderCount = 20});
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(Patience);
  std::vector<Header> manyHeaders;
  for (int i = 0; i < 25; ++i) manyHeaders.push_back({"X-" + std::to_string(i), "a"});
  struct Case {
    const char* name;
    Request request;
  };
  const Case cases[] = {
      {"content", {.method = "GET", .path = "/v1/shop"}},
      {"unknown path", {.method = "GET", .path = "/nothing", .query = "x=1"}},
      {"wrong method", {.method = "POST", .path = "/v1/time"}},
      {"no token", {.method = "POST", .path = "/v1/save", .body = "{}"}},
      {"bad analytics key", {.method = "POST", .path = "/v1/analytics/events", .headers = {{"X-Api-Key", "no"}}, .body = "[]"}},
      {"body past the limit", {.method = "POST", .path = "/v1/save", .body = std::string(BodyLimit + 1, 'x')}},
      {"too many headers", {.method = "GET", .path = "/v1/shop", .headers = manyHeaders}},
      {"a gzip body that is not", {.method = "POST", .path = "/v1/save", .headers = {{"Content-Encoding", "gzip"}}, .body = "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    for (const Header& header : c.request.headers) headers.emplace(header.name, header.value);
    const std::string target = c.request.path + (c.request.query.empty() ? "" : "?" + c.request.query);
    const auto network = c.request.method == "GET" ? client.Get(target, headers)
                                                   : client.Post(target, headers, c.request.body, "application/json");
    ASSERT_TRUE(network) << httplib::to_string(network.error());
    const Response local = server->AnswerInProcess(c.request);
    EXPECT_EQ(local.status, network->status);
    EXPECT_EQ(local.body, network->body);
    EXPECT_EQ(local.contentType, network->get_header_value("Content-Type"));
    for (const Header& header : local.headers) EXPECT_EQ(header.value, network->get_header_value(header.name));
  }
}

// A compressed body is read once inflated; one that cannot be is refused.
TEST_F(HttpServerTest, ACompressedBodyIsInflatedOrRefused) {
  Start();
  const std::string signIn = R"({"device_id": "phone", "device_secret": "secret"})";
  httplib::Client client("127.0.0.1", port);
  client.set_compress(true);
  const auto compressed = client.Post("/platform/v1/signin", signIn, "application/json");
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->status, 200) << compressed->body;

  struct Case {
    const char* encoding;
    int status;
  };
  for (const Case& c : {Case{"gzip", 400}, Case{"deflate", 400}, Case{"br", 415}, Case{"identity", 200}}) {
    SCOPED_TRACE(c.encoding);
    RawConnection connection(port, Patience);
    ASSERT_TRUE(connection.Send("POST /platform/v1/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Encoding: " +
                                std::string(c.encoding) + "\r\nContent-Length: " + std::to_string(signIn.size()) +
                                "\r\n\r\n" + signIn));
    EXPECT_EQ(Status(connection.Answer()), c.status);
  }
}

// curl asks before it sends a larger body.
TEST_F(HttpServerTest, AClientThatExpectsContinueIsToldToSendItsBody) {
  Start();
  RawConnection connection(port, Patience);
  const std::string body = R"({"user_id": "u1"})";
  ASSERT_TRUE(
      connection.Send("POST /v1/handshake HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n"));
  EXPECT_EQ(Status(connection.Answer()), 100);
  ASSERT_TRUE(connection.Send(body));
  EXPECT_EQ(Status(connection.Answer()), 401);  // the body arrived; no platform secret
}

}  // namespace
}  // namespace server
