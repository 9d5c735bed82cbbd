// The HTTP client on libcurl's multi interface: transfers run inside curl, the frame loop's
// Network phase collects what finished and calls back on the main thread.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

using namespace std::literals;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
  });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string_view ReasonPhrase(long status) {
  switch (status) {
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Unknown HTTP Error";
  }
}

std::string StatusLine(long status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(ReasonPhrase(status));
}

// Header lines go to curl as "Name: value"; a line break or NUL in them would smuggle in more.
bool SendableHeader(const std::pair<std::string, std::string>& header) {
  const auto& [name, value] = header;
  return !name.empty() && name.find_first_of(":\r\n\0"sv) == std::string::npos &&
         value.find_first_of("\r\n\0"sv) == std::string::npos;
}

// "http://host:1/v1/time" is under "http://host:1"; "http://host:12" is not.
bool IsUnder(std::string_view url, std::string_view base) {
  return url.starts_with(base) && (url.size() == base.size() || url[base.size()] == '/' || url[base.size()] == '?');
}

long TimeoutMilliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    throw std::invalid_argument("HttpRequest.timeoutSeconds must be a finite number above 0");
  }
  return static_cast<long>(std::clamp(std::ceil(seconds * 1000), 1.0, 1e9));
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
  const auto found = std::find_if(headers.begin(), headers.end(),
                                  [name](const auto& header) { return EqualsIgnoringCase(header.first, name); });
  return found == headers.end() ? std::string() : found->second;
}

namespace detail {

// One request from Send to its delivery; owned by its HttpCall.
struct HttpTransfer {
  HttpMulti* multi = nullptr;  // null once delivered or cancelled, and once the client has gone
  CURL* easy = nullptr;
  curl_slist* headerLines = nullptr;
  bool inCurl = false;  // added to the multi handle and not finished yet
  HttpRequest request;  // curl reads the address and the body from here while it runs
  HttpResponse response;
  bool tooLarge = false;  // the body went past request.maxResponseBytes; the transfer was stopped
  HttpCallback onDone;
  HttpHandler localHandler;  // answers it instead of the network, until it has
  char errorDetail[CURL_ERROR_SIZE] = {};

  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerLines);
  }

  void Cancel();
  void Fail(std::string reason) {
    response = HttpResponse{};
    response.error = std::move(reason);
  }
};

class HttpMulti {
 public:
  HttpMulti() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    // As browsers do: a burst of requests queues here rather than flooding the server's accept queue.
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  }
  HttpMulti(const HttpMulti&) = delete;
  HttpMulti& operator=(const HttpMulti&) = delete;
  ~HttpMulti() {
    for (HttpTransfer* transfer : live_) {
      if (transfer->inCurl) curl_multi_remove_handle(multi_, transfer->easy);
      transfer->inCurl = false;
      transfer->multi = nullptr;
      transfer->onDone = nullptr;  // let go of what the callback captured now
    }
    curl_multi_cleanup(multi_);
  }

  void Start(HttpTransfer& transfer) {
    transfer.multi = this;
    live_.push_back(&transfer);
    if (std::string problem = Configure(transfer); !problem.empty()) {
      transfer.Fail(std::move(problem));
      ready_.push_back(&transfer);
      return;
    }
    if (const CURLMcode code = curl_multi_add_handle(multi_, transfer.easy); code != CURLM_OK) {
      Log::Error(std::string("HTTP request not started: ") + curl_multi_strerror(code));
      transfer.Fail(curl_multi_strerror(code));
      ready_.push_back(&transfer);
      return;
    }
    transfer.inCurl = true;
  }

  // Answered by `handler` in the next Network phase, when a network answer would be awaited.
  void StartLocal(HttpTransfer& transfer, HttpHandler handler) {
    transfer.multi = this;
    live_.push_back(&transfer);
    if (std::string problem = Unsendable(transfer.request); !problem.empty()) {
      transfer.Fail(std::move(problem));
      ready_.push_back(&transfer);
      return;
    }
    transfer.localHandler = std::move(handler);
    unanswered_.push_back(&transfer);
  }

  // Has the handlers answer what waits for them, checked as network answers are, and queues those.
  void AnswerLocal() {
    while (!unanswered_.empty()) {
      HttpTransfer& transfer = *unanswered_.front();
      unanswered_.pop_front();
      Answer(transfer, std::exchange(transfer.localHandler, nullptr));
      ready_.push_back(&transfer);
    }
  }

  void Remove(HttpTransfer& transfer) {
    if (transfer.inCurl) curl_multi_remove_handle(multi_, transfer.easy);
    transfer.inCurl = false;
    transfer.multi = nullptr;
    std::erase(live_, &transfer);
    std::erase(ready_, &transfer);
    std::erase(unanswered_, &transfer);
  }

  bool WaitIdle(double maxRealSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(maxRealSeconds, 0.0));
    AnswerLocal();
    while (Perform() > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      // curl wakes up earlier on its own for socket activity and for its own time-outs.
      const CURLMcode code = curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left, 1000)),
                                             nullptr);
      if (code != CURLM_OK) {
        Log::Error(std::string("HTTP wait failed: ") + curl_multi_strerror(code));
        return false;
      }
    }
    return true;
  }

  // Moves the transfers on and queues the finished ones for delivery; returns how many still run.
  int Perform() {
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      Log::Error(std::string("HTTP transfer failed: ") + curl_multi_strerror(code));
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const CURLcode result = message->data.result;  // the message dies with the removal below
      void* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto& transfer = *static_cast<HttpTransfer*>(owner);
      curl_multi_remove_handle(multi_, transfer.easy);
      transfer.inCurl = false;
      Finish(transfer, result);
      ready_.push_back(&transfer);
    }
    return running;
  }

  // Calls back in the order the answers came. A callback may send, cancel or drop any call, its own
  // included; one that throws leaves the rest for the next frame.
  void DeliverReady() {
    while (!ready_.empty()) {
      HttpTransfer& transfer = *ready_.front();
      ready_.pop_front();
      std::erase(live_, &transfer);
      transfer.multi = nullptr;
      const HttpCallback onDone = std::move(transfer.onDone);
      const HttpResponse response = std::move(transfer.response);
      if (onDone) onDone(response);
    }
  }

  std::size_t Live() const { return live_.size(); }

  // The longest any request in flight may still take.
  double LongestTimeout() const {
    double longest = 0;
    for (const HttpTransfer* transfer : live_) longest = std::max(longest, transfer->request.timeoutSeconds);
    return longest;
  }

 private:
  static void Answer(HttpTransfer& transfer, const HttpHandler& handler) {
    HttpResponse answer;
    try {
      answer = handler(transfer.request);
    } catch (const std::exception& error) {
      return transfer.Fail(std::string("no answer: ") + error.what());
    }
    if (answer.status == 0) return transfer.Fail(answer.error.empty() ? "no answer" : std::move(answer.error));
    if (answer.body.size() > transfer.request.maxResponseBytes) return FailTooLarge(transfer);
    answer.error.clear();  // set from the status, as for a network answer
    SetStatus(answer, answer.status);
    transfer.response = std::move(answer);
  }

  // Why the request cannot go out, or "" when it can.
  static std::string Unsendable(const HttpRequest& request) {
    for (const auto& header : request.headers) {
      if (!SendableHeader(header)) return "header not sendable: " + header.first.substr(0, 64);
    }
    return {};
  }

  static void FailTooLarge(HttpTransfer& transfer) {
    transfer.Fail("answer body larger than " + std::to_string(transfer.request.maxResponseBytes) +
                  " bytes: transfer stopped");
  }

  static void SetStatus(HttpResponse& response, long status) {
    response.status = status;
    if (response.ProtocolError()) response.error = StatusLine(status);
  }

  // Sets the easy handle up; returns why the request cannot go out, or "" when it can.
  static std::string Configure(HttpTransfer& transfer) {
    const HttpRequest& request = transfer.request;
    if (std::string problem = Unsendable(request); !problem.empty()) return problem;
    for (const auto& header : request.headers) {
      // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
      const std::string line = header.first + (header.second.empty() ? ";" : ": " + header.second);
      transfer.headerLines = curl_slist_append(transfer.headerLines, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer.headerLines = curl_slist_append(transfer.headerLines, "Expect:");
    transfer.easy = curl_easy_init();
    if (!transfer.easy || !transfer.headerLines) {
      Log::Error("HTTP request not started: curl_easy_init failed");
      return "curl_easy_init failed";
    }
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorDetail);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for name look-ups in a threaded process
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(request.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerLines);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(&transfer.response));
    if (request.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    return {};
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* owner) {
    auto& transfer = *static_cast<HttpTransfer*>(owner);
    std::string& body = transfer.response.body;
    if (size * count > transfer.request.maxResponseBytes - body.size()) {
      transfer.tooLarge = true;
      return 0;  // anything short of the whole chunk makes curl stop the transfer
    }
    body.append(data, size * count);
    return size * count;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* response) {
    auto& headers = static_cast<HttpResponse*>(response)->headers;
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      headers.clear();  // the status line of a new answer (the final one after "100 Continue")
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
  }

  static void Finish(HttpTransfer& transfer, CURLcode result) {
    if (transfer.tooLarge) return FailTooLarge(transfer);
    if (result != CURLE_OK) {
      // Also an answer cut off midway: half a body is no answer.
      std::string reason = curl_easy_strerror(result);
      if (transfer.errorDetail[0] != '\0') reason += std::string(": ") + transfer.errorDetail;
      transfer.Fail(std::move(reason));
      return;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    SetStatus(transfer.response, status);
  }

  CURLM* multi_ = nullptr;
  std::vector<HttpTransfer*> live_;  // sent and neither delivered nor cancelled
  std::deque<HttpTransfer*> ready_;  // finished, waiting for the Network phase
  std::deque<HttpTransfer*> unanswered_;  // for a local handler, waiting for the Network phase
};

void HttpTransfer::Cancel() {
  if (multi) multi->Remove(*this);
  onDone = nullptr;
}

}  // namespace detail

HttpCall::HttpCall() = default;
HttpCall::HttpCall(std::shared_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
HttpCall::HttpCall(HttpCall&& other) noexcept = default;
HttpCall& HttpCall::operator=(HttpCall&& other) noexcept = default;
HttpCall::~HttpCall() = default;

void HttpCall::Cancel() { transfer_.Reset(); }

bool HttpCall::Active() const { return transfer_.Get() && transfer_.Get()->multi; }

HttpClient::HttpClient(FrameLoop& loop)
    : loop_(loop),
      multi_(std::make_unique<detail::HttpMulti>()),
      hook_(loop.OnFrame([this] { OnNetworkPhase(); }, FramePhase::Network)) {}

HttpClient::~HttpClient() = default;

HttpCall HttpClient::Send(HttpRequest request, HttpCallback onDone) {
  TimeoutMilliseconds(request.timeoutSeconds);  // refuse a bad time-out before anything starts
  auto transfer = std::make_shared<detail::HttpTransfer>();
  transfer->request = std::move(request);
  transfer->onDone = std::move(onDone);
  if (localHandler_ && IsUnder(transfer->request.url, localBaseUrl_)) {
    multi_->StartLocal(*transfer, localHandler_);
  } else {
    multi_->Start(*transfer);
  }
  return HttpCall(std::move(transfer));
}

HttpCall HttpClient::Get(std::string url, HttpHeaders headers, HttpCallback onDone) {
  return Send({.method = "GET", .url = std::move(url), .headers = std::move(headers)}, std::move(onDone));
}

HttpCall HttpClient::Post(std::string url, std::string body, HttpHeaders headers, HttpCallback onDone) {
  return Send({.method = "POST", .url = std::move(url), .headers = std::move(headers), .body = std::move(body)},
              std::move(onDone));
}

void HttpClient::AnswerLocally(std::string baseUrl, HttpHandler handler) {
  localBaseUrl_ = std::move(baseUrl);
  localHandler_ = std::move(handler);
}

bool HttpClient::WaitIdle(double maxRealSeconds) { return multi_->WaitIdle(maxRealSeconds); }

std::size_t HttpClient::InFlight() const { return multi_->Live(); }

void HttpClient::OnNetworkPhase() {
  if (multi_->Live() == 0) return;
  // A little past the longest time-out, so that curl's own time-out ends a stalled request first.
  if (instant_) {
    const std::chrono::duration<double> untilLimit = instantWaitUntil_ - std::chrono::steady_clock::now();
    multi_->WaitIdle(std::min(multi_->LongestTimeout() + 1, untilLimit.count()));
  }
  multi_->AnswerLocal();
  multi_->Perform();
  multi_->DeliverReady();
}

}  // namespace engine
