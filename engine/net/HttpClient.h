#pragma once
// Web requests on the frame loop: sent at once, transferred in the background by libcurl, and
// answered on the main thread inside the loop's Network phase.
//
//   HttpCall call = http.Get(url, {{"Authorization", "Bearer " + token}},
//                            [this](const HttpResponse& answer) { OnLoaded(answer); });
//
// The call handle owns the request: dropping it or Cancel() aborts the transfer and its callback
// never runs. Game code never sees curl: this header is all it needs.
//
// On a manual clock, SetInstantDelivery(true) makes the network instant in game time: each
// Network phase first waits in real time until every request in flight has its answer (or has
// failed, at the latest when its own time-out runs out) and then delivers them all.
//
// Bodies and headers are never logged: they carry tokens.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/FrameLoop.h"
#include "engine/time/OwnedState.h"
#include "engine/time/TimerHandle.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What an answer's body may hold unless a request says otherwise: well above anything the game
// server sends, far below what would hurt the game to hold.
inline constexpr std::size_t DefaultMaxResponseBytes = 4 << 20;

// Every member has an initializer so that designated initializers may leave any out:
// {.url = timeUrl}.
struct HttpRequest {
  std::string method = "GET";
  std::string url{};
  HttpHeaders headers{};
  std::string body{};          // UTF-8, sent as given (not for GET)
  double timeoutSeconds = 30;  // for the whole exchange, connecting included; must be above 0
  // A longer answer body stops the transfer at once and the request fails (a connection error).
  std::size_t maxResponseBytes = DefaultMaxResponseBytes;
};

struct HttpResponse {
  long status = 0;      // 0 when no complete answer came
  std::string body;     // kept for error statuses too
  std::string error;    // curl's reason when no answer came, "HTTP/1.1 302 Found" for a status other than 2xx
  HttpHeaders headers;  // the answer's headers, in the order received

  // No complete answer: refused, unknown host, time-out, connection lost mid-answer.
  bool ConnectionError() const { return status == 0; }
  // The server answered, but not with 2xx. Redirects are among these: they are never followed, and
  // an answer that points elsewhere is no answer to this request.
  bool ProtocolError() const { return status != 0 && (status < 200 || status > 299); }
  bool Succeeded() const { return !ConnectionError() && !ProtocolError() && error.empty(); }

  // The first header of that name (names compare case-insensitively), or "" when there is none.
  std::string Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
// Answers a request in-process, on the thread that sends it.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

namespace detail {
class HttpMulti;
struct HttpTransfer;
}  // namespace detail

// Move-only owner of one request: destroying, overwriting or Cancel() aborts it, and its callback
// is then never called. Safe inside callbacks and after the client has gone.
class HttpCall {
 public:
  HttpCall();
  HttpCall(HttpCall&& other) noexcept;
  HttpCall& operator=(HttpCall&& other) noexcept;
  ~HttpCall();

  void Cancel();
  // True from Send until the callback is called or the call is cancelled.
  bool Active() const;

 private:
  friend class HttpClient;
  explicit HttpCall(std::shared_ptr<detail::HttpTransfer> transfer);

  detail::OwnedState<detail::HttpTransfer> transfer_;
};

class HttpClient {
 public:
  explicit HttpClient(FrameLoop& loop);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Aborts whatever is in flight; those callbacks never run. Not from inside one of its callbacks.
  ~HttpClient();

  // Throws std::invalid_argument unless request.timeoutSeconds is a finite number above 0. A request
  // that cannot be sent at all (a header with a line break, an unusable address) is answered in
  // the next Network phase as a connection error.
  [[nodiscard]] HttpCall Send(HttpRequest request, HttpCallback onDone);
  [[nodiscard]] HttpCall Get(std::string url, HttpHeaders headers, HttpCallback onDone);
  [[nodiscard]] HttpCall Post(std::string url, std::string body, HttpHeaders headers, HttpCallback onDone);

  void SetInstantDelivery(bool on) { instant_ = on; }
  // Requests to `baseUrl` (an address with nothing past the port, or a path under it) go to
  // `handler` instead of the network: it answers them in the next Network phase, where a network
  // answer would be awaited, and they are delivered as network answers are (the same status,
  // errors and size limit). For a program that runs the server in its own process. An empty
  // handler sends them over the network again.
  void AnswerLocally(std::string baseUrl, HttpHandler handler);
  // With instant delivery, no Network phase waits past this moment of real time (a quit that must
  // end in time while a request hangs); answers not in by then come in a later frame.
  void LimitInstantWait(std::chrono::steady_clock::time_point until) { instantWaitUntil_ = until; }
  // Waits in real time, at most maxRealSeconds, until no request is still being transferred; the
  // answers are then delivered by the next Network phase. True when nothing was left in transfer.
  bool WaitIdle(double maxRealSeconds);
  // Requests sent whose callbacks have neither run nor been cancelled.
  std::size_t InFlight() const;

  FrameLoop& Loop() const { return loop_; }

 private:
  void OnNetworkPhase();

  FrameLoop& loop_;
  std::unique_ptr<detail::HttpMulti> multi_;
  bool instant_ = false;
  std::string localBaseUrl_;
  HttpHandler localHandler_;
  std::chrono::steady_clock::time_point instantWaitUntil_ = std::chrono::steady_clock::time_point::max();
  TimerHandle hook_;
};

}  // namespace engine
