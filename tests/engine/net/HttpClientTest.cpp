// The HTTP client against a scripted loopback server: answers, failures, cancelling, routines.
#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/Fetch.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/TestResponder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class HttpClientTest : public NetFixture {
 protected:
  HttpClientTest() {
    loop.SetErrorHandler([this](const std::string& message) { loopErrors.push_back(message); });
  }

  // Sends and records the answer it gets, if any.
  HttpCall Record(HttpRequest request, std::optional<HttpResponse>& answer) {
    return http.Send(std::move(request), [&answer](const HttpResponse& response) { answer = response; });
  }

  // The answer to a GET of /status/<status>, which the server answers with that status.
  std::optional<HttpResponse> StatusAnswer(long status) {
    std::optional<HttpResponse> answer;
    const HttpCall call = Record({.url = server.Url("/status/" + std::to_string(status))}, answer);
    loop.RunFrame();
    return answer;
  }

  TestResponder server{[this](httplib::Server& routes) {
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
      const nlohmann::json seen = {{"method", request.method},
                                   {"body", request.body},
                                   {"x_test", request.get_header_value("X-Test")},
                                   {"content_type", request.get_header_value("Content-Type")},
                                   {"has_expect", request.has_header("Expect")}};
      response.set_header("X-Reply", "pong");
      response.set_content(seen.dump(), "application/json");
    };
    routes.Get("/echo", echo);
    routes.Post("/echo", echo);
    routes.Put("/echo", echo);
    routes.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.status = std::stoi(request.matches[1]);
      if (response.status == 302) response.set_header("Location", "/echo");
      response.set_content(R"({"error": "scripted"})", "application/json");
    });
    routes.Get(R"(/number/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.matches[1], "text/plain");
    });
    routes.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
    });
    // An endless answer, counting what it got to send before the client stopped it.
    routes.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(64 << 10, 'x');
        if (!sink.write(chunk.data(), chunk.size())) return false;
        endlessBytesSent += chunk.size();
        return endlessBytesSent < (std::size_t{256} << 20);
      });
    });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      server.Stall();
      response.set_content("too late", "text/plain");
    });
  }};
  std::vector<std::string> loopErrors;
  std::atomic<std::size_t> endlessBytesSent = 0;
};

TEST_F(HttpClientTest, GetAndPostRoundTripWithHeadersAndAUtf8Body) {
  std::optional<HttpResponse> got;
  std::optional<HttpResponse> posted;
  const std::string body = R"({"state": "Привет, Ольга! 💖"})";
  const HttpCall get = http.Get(server.Url("/echo"), {{"X-Test", "a b"}}, [&](const HttpResponse& r) { got = r; });
  const HttpCall post = http.Post(server.Url("/echo"), body, {{"Content-Type", "application/json"}},
                                  [&](const HttpResponse& r) { posted = r; });
  EXPECT_EQ(http.InFlight(), 2u);
  loop.RunFrame();

  ASSERT_TRUE(got && posted);
  EXPECT_TRUE(got->Succeeded());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->error, "");
  EXPECT_EQ(got->Header("x-reply"), "pong");
  EXPECT_EQ(got->Header("X-Missing"), "");
  const auto seenGet = nlohmann::json::parse(got->body);
  EXPECT_EQ(seenGet["method"], "GET");
  EXPECT_EQ(seenGet["x_test"], "a b");
  EXPECT_EQ(seenGet["body"], "");

  EXPECT_TRUE(posted->Succeeded());
  const auto seenPost = nlohmann::json::parse(posted->body);
  EXPECT_EQ(seenPost["method"], "POST");
  EXPECT_EQ(seenPost["body"], body);  // byte for byte
  EXPECT_EQ(seenPost["content_type"], "application/json");
  EXPECT_EQ(seenPost["has_expect"], false);
  EXPECT_EQ(http.InFlight(), 0u);
  EXPECT_EQ(loop.Time(), 0.0);  // instant in game time
}

TEST_F(HttpClientTest, OtherMethodsSendTheirNameAndBody) {
  std::optional<HttpResponse> answer;
  const HttpCall call = Record({.method = "PUT", .url = server.Url("/echo"), .body = "x"}, answer);
  loop.RunFrame();
  ASSERT_TRUE(answer && answer->Succeeded());
  EXPECT_EQ(nlohmann::json::parse(answer->body)["method"], "PUT");
  EXPECT_EQ(nlohmann::json::parse(answer->body)["body"], "x");
}

TEST_F(HttpClientTest, ErrorStatusesAreProtocolErrorsThatKeepTheBody) {
  const struct {
    long status;
    const char* error;
  } cases[] = {
      {400, "HTTP/1.1 400 Bad Request"},       {401, "HTTP/1.1 401 Unauthorized"},
      {404, "HTTP/1.1 404 Not Found"},         {413, "HTTP/1.1 413 Payload Too Large"},
      {500, "HTTP/1.1 500 Internal Server Error"}, {503, "HTTP/1.1 503 Service Unavailable"},
      {418, "HTTP/1.1 418 Unknown HTTP Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::optional<HttpResponse> answer = StatusAnswer(c.status);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->error, c.error);
    EXPECT_EQ(answer->body, R"({"error": "scripted"})");
    EXPECT_TRUE(answer->ProtocolError());
    EXPECT_FALSE(answer->ConnectionError());
    EXPECT_FALSE(answer->Succeeded());
  }
}

TEST_F(HttpClientTest, OnlyTwoHundredsSucceed) {
  const struct {
    long status;
    const char* error;  // "" for a success
  } cases[] = {
      {200, ""},
      {204, ""},
      {301, "HTTP/1.1 301 Moved Permanently"},
      {302, "HTTP/1.1 302 Found"},
      {304, "HTTP/1.1 304 Not Modified"},
      {404, "HTTP/1.1 404 Not Found"},
      {500, "HTTP/1.1 500 Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::optional<HttpResponse> answer = StatusAnswer(c.status);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->error, c.error);
    EXPECT_EQ(answer->Succeeded(), *c.error == '\0');
    EXPECT_EQ(answer->ProtocolError(), *c.error != '\0');
    EXPECT_FALSE(answer->ConnectionError());
  }
}

TEST_F(HttpClientTest, ARedirectIsAFailedAnswerAndIsNotFollowed) {
  std::optional<HttpResponse> answer;
  const HttpCall call = Record({.url = server.Url("/status/302")}, answer);
  loop.RunFrame();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->Succeeded());
  EXPECT_EQ(answer->status, 302);
  EXPECT_EQ(answer->Header("Location"), "/echo");
  EXPECT_EQ(answer->body, R"({"error": "scripted"})");
}

TEST_F(HttpClientTest, RequestsWithoutAnAnswerAreConnectionErrors) {
  const struct {
    const char* name;
    HttpRequest request;
    const char* error;
  } cases[] = {
      {"refused", {.url = ClosedPortUrl("/echo")}, "Couldn't connect to server"},
      {"not http", {.url = "ftp://127.0.0.1/echo"}, "Unsupported protocol"},
      {"header with a line break",
       {.url = server.Url("/echo"), .headers = {{"Authorization", "Bearer x\r\nX-Test: smuggled"}}},
       "header not sendable: Authorization"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<HttpResponse> answer;
    const HttpCall call = Record(c.request, answer);
    EXPECT_FALSE(answer);  // never from inside Send
    loop.RunFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_THAT(answer->error, HasSubstr(c.error));
    EXPECT_EQ(answer->body, "");
    EXPECT_TRUE(answer->ConnectionError());
    EXPECT_FALSE(answer->ProtocolError());
    EXPECT_FALSE(answer->Succeeded());
  }
}

// A server in the same process: its answers come as the network's would, and nothing else goes to it.
TEST_F(HttpClientTest, RequestsToALocalServerAreAnsweredByItsHandler) {
  const std::string local = "http://127.0.0.1:1";  // nothing listens there: only the handler can answer
  std::vector<HttpRequest> seen;
  http.AnswerLocally(local, [&](const HttpRequest& request) {
    seen.push_back(request);
    if (request.url.ends_with("/throws")) throw std::runtime_error("store gone");
    HttpResponse answer;
    answer.status = request.url.ends_with("/missing") ? 404 : 200;
    answer.body = request.url.ends_with("/big") ? std::string(2000, 'x') : "local " + request.body;
    answer.headers = {{"X-Reply", "here"}};
    return answer;
  });
  const struct {
    const char* name;
    HttpRequest request;
    long status;
    const char* body;
    const char* error;
  } cases[] = {
      {"post", {.method = "POST", .url = local + "/v1/save", .headers = {{"X-Test", "a"}}, .body = "b"}, 200, "local b", ""},
      {"query", {.url = local + "?x=1"}, 200, "local ", ""},
      {"error status", {.url = local + "/missing"}, 404, "local ", "HTTP/1.1 404 Not Found"},
      {"past the cap", {.url = local + "/big", .maxResponseBytes = 1000}, 0, "", "answer body larger than 1000 bytes"},
      {"handler throws", {.url = local + "/throws"}, 0, "", "store gone"},
      {"unsendable header", {.url = local + "/echo", .headers = {{"X-Test", "x\r\ny"}}}, 0, "", "header not sendable"},
      {"another port", {.url = local + "0/echo"}, 0, "", "Couldn't connect to server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<HttpResponse> answer;
    const HttpCall call = Record(c.request, answer);
    const std::size_t seenBefore = seen.size();
    EXPECT_FALSE(answer);  // answered in the Network phase, where a network answer is awaited
    EXPECT_TRUE(call.Active());
    EXPECT_EQ(seen.size(), seenBefore);
    loop.RunFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_THAT(answer->error, HasSubstr(c.error));
    EXPECT_EQ(answer->Header("X-Reply"), c.status == 0 ? "" : "here");
  }
  ASSERT_EQ(seen.size(), 5u);  // neither the unsendable header nor the other port reached it
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].headers, (HttpHeaders{{"X-Test", "a"}}));
  EXPECT_EQ(loop.Time(), 0.0);

  // A call cancelled before its answer never reaches the handler; without the handler the network
  // carries requests again.
  std::optional<HttpResponse> dropped;
  Record({.url = local + "/echo"}, dropped).Cancel();
  http.AnswerLocally(local, nullptr);
  std::optional<HttpResponse> overNetwork;
  const HttpCall call = Record({.url = local + "/echo"}, overNetwork);
  loop.RunFrame();
  EXPECT_FALSE(dropped);
  ASSERT_TRUE(overNetwork);
  EXPECT_THAT(overNetwork->error, HasSubstr("Couldn't connect to server"));
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpClientTest, AStalledAnswerEndsAtTheRequestsTimeOut) {
  std::optional<HttpResponse> answer;
  const HttpCall call = Record({.url = server.Url("/stall"), .timeoutSeconds = 0.2}, answer);
  loop.RunFrame();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ConnectionError());
  EXPECT_THAT(answer->error, HasSubstr("Timeout was reached"));
  EXPECT_EQ(loop.Time(), 0.0);
}

TEST_F(HttpClientTest, AnAnswerBodyPastTheCapFailsTheRequest) {
  const struct {
    std::size_t bytes;
    bool succeeds;
  } cases[] = {{1000, true}, {1001, false}, {100'000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::optional<HttpResponse> answer;
    const HttpCall call = Record({.url = server.Url("/bytes/" + std::to_string(c.bytes)), .maxResponseBytes = 1000},
                                 answer);
    loop.RunFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Succeeded(), c.succeeds);
    EXPECT_EQ(answer->body.size(), c.succeeds ? c.bytes : 0u);
    if (!c.succeeds) {
      EXPECT_TRUE(answer->ConnectionError());
      EXPECT_EQ(answer->error, "answer body larger than 1000 bytes: transfer stopped");
    }
  }
}

TEST_F(HttpClientTest, AnEndlessAnswerIsStoppedAtTheDefaultCap) {
  std::optional<HttpResponse> answer;
  const HttpCall call = Record({.url = server.Url("/endless")}, answer);
  loop.RunFrame();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->Succeeded());
  EXPECT_THAT(answer->error, HasSubstr("larger than"));
  // The transfer stopped there: the server got no further than what the sockets buffer past the cap.
  EXPECT_LT(endlessBytesSent.load(), std::size_t{64} << 20);
}

TEST_F(HttpClientTest, TimeOutsMustBeAboveZero) {
  for (double timeout : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(timeout);
    EXPECT_THROW((void)http.Send({.url = server.Url("/echo"), .timeoutSeconds = timeout}, nullptr),
                 std::invalid_argument);
  }
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpClientTest, DroppedCancelledOrReplacedCallsNeverCallBack) {
  std::vector<std::string> called;
  const auto note = [&called](std::string name) {
    return [&called, name](const HttpResponse&) { called.push_back(name); };
  };
  { const HttpCall dropped = http.Get(server.Url("/echo"), {}, note("dropped")); }
  HttpCall cancelled = http.Get(server.Url("/echo"), {}, note("cancelled"));
  cancelled.Cancel();
  HttpCall replaced = http.Get(server.Url("/echo"), {}, note("replaced"));
  replaced = http.Get(server.Url("/echo"), {}, note("replacement"));
  EXPECT_FALSE(cancelled.Active());
  EXPECT_TRUE(replaced.Active());
  EXPECT_EQ(http.InFlight(), 1u);

  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(called, std::vector<std::string>{"replacement"});
  EXPECT_FALSE(replaced.Active());
  replaced.Cancel();  // after delivery: nothing left to do
}

TEST_F(HttpClientTest, ACallbackMayDropItsOwnCall) {
  HttpCall call;
  std::string seen;
  call = http.Get(server.Url("/echo"), {}, [&, tag = std::string(40, 'x')](const HttpResponse&) {
    call = HttpCall();  // the owner lets go from inside, as a closing screen does
    seen = tag;         // the running callback must still be whole
  });
  loop.RunFrame();
  EXPECT_EQ(seen, std::string(40, 'x'));
}

TEST_F(HttpClientTest, ACallbackCanCancelAnAnswerDueInTheSameFrame) {
  int callbacks = 0;
  HttpCall calls[2];
  for (int i = 0; i < 2; ++i) {
    calls[i] = http.Get(server.Url("/echo"), {}, [&, other = 1 - i](const HttpResponse&) {
      ++callbacks;
      calls[other].Cancel();
    });
  }
  ASSERT_TRUE(http.WaitIdle(10));  // both answers are in before the frame delivers either
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpClientTest, AThrowingCallbackLeavesTheOtherAnswersForTheNextFrame) {
  int callbacks = 0;
  const auto throwFirst = [&callbacks](const HttpResponse&) {
    if (callbacks++ == 0) throw std::runtime_error("broken handler");
  };
  const HttpCall first = http.Get(server.Url("/echo"), {}, throwFirst);
  const HttpCall second = http.Get(server.Url("/echo"), {}, throwFirst);
  loop.RunFrame();
  EXPECT_EQ(callbacks, 1);
  EXPECT_THAT(loopErrors, ::testing::ElementsAre(HasSubstr("broken handler")));
  loop.RunFrame();
  EXPECT_EQ(callbacks, 2);
}

TEST_F(HttpClientTest, ManyParallelRequestsAllGetTheirOwnAnswer) {
  constexpr int count = 40;
  std::vector<std::optional<HttpResponse>> answers(count);
  std::vector<HttpCall> calls;
  for (int i = 0; i < count; ++i) calls.push_back(Record({.url = server.Url("/number/" + std::to_string(i))}, answers[i]));
  loop.RunFrame();
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(answers[i]) << i;
    EXPECT_TRUE(answers[i]->Succeeded()) << answers[i]->error;
    EXPECT_EQ(answers[i]->body, std::to_string(i));
  }
}

TEST_F(HttpClientTest, WithoutInstantDeliveryAnswersWaitForTheNextNetworkPhase) {
  http.SetInstantDelivery(false);
  std::optional<HttpResponse> answer;
  const HttpCall call = Record({.url = server.Url("/echo")}, answer);
  ASSERT_TRUE(http.WaitIdle(10));
  EXPECT_FALSE(answer);  // only ever delivered inside a frame
  EXPECT_EQ(http.InFlight(), 1u);
  loop.RunFrame();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->Succeeded());

  const HttpCall stalled = Record({.url = server.Url("/stall")}, answer);
  EXPECT_FALSE(http.WaitIdle(0.05));
}

TEST_F(HttpClientTest, CallsOutliveTheirClient) {
  bool called = false;
  HttpCall call;
  {
    HttpClient shortLived(loop);
    call = shortLived.Get(server.Url("/echo"), {}, [&called](const HttpResponse&) { called = true; });
  }
  EXPECT_FALSE(call.Active());
  loop.RunFrame();
  call.Cancel();
  EXPECT_FALSE(called);
}

// Addresses by value: a routine outlives the temporaries of the call that started it.
Routine FetchBoth(HttpClient& http, std::string goodUrl, std::string badUrl, std::vector<HttpResponse>& answers) {
  HttpResponse answer;
  const HttpRequest good{.url = goodUrl};
  co_await Fetch(http, good, answer);
  answers.push_back(answer);
  const HttpRequest bad{.url = badUrl};
  co_await Fetch(http, bad, answer);
  answers.push_back(answer);
}

TEST_F(HttpClientTest, FetchWaitsInsideARoutine) {
  std::vector<HttpResponse> answers;
  const RoutineHandle routine = loop.Start(FetchBoth(http, server.Url("/echo"), ClosedPortUrl("/"), answers));
  EXPECT_TRUE(answers.empty());
  loop.Advance(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].Succeeded());
  EXPECT_EQ(nlohmann::json::parse(answers[0].body)["method"], "GET");
  EXPECT_TRUE(answers[1].ConnectionError());
  EXPECT_FALSE(routine.Active());
}

Routine FetchStalled(HttpClient& http, std::string url, bool& resumed) {
  HttpResponse answer;
  const HttpRequest request{.url = url};
  co_await Fetch(http, request, answer);
  resumed = true;
}

TEST_F(HttpClientTest, CancellingTheRoutineAbortsItsFetch) {
  http.SetInstantDelivery(false);
  bool resumed = false;
  RoutineHandle routine = loop.Start(FetchStalled(http, server.Url("/stall"), resumed));
  loop.RunFrame();
  EXPECT_EQ(http.InFlight(), 1u);
  routine.Cancel();
  EXPECT_EQ(http.InFlight(), 0u);
  http.SetInstantDelivery(true);
  loop.Advance(1);
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace engine
