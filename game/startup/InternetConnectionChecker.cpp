/*
 * Probes the server and sorts the outcome into OnOnline() or OnOffline(), which switch the popup
 * and run the stored actions. Start(), the timer and CheckInternetConnectionMessage all go through
 * CheckInternetConnection(), where a new routine displaces the one before. A request stores one
 * action for success and one for failure.
 */
#include "game/startup/InternetConnectionChecker.h"

#include <utility>

#include "engine/net/Fetch.h"
#include "game/screens/ScreenMessages.h"
#include "game/core/StartupMessages.h"

InternetConnectionChecker::InternetConnectionChecker(engine::Bus& bus, engine::FrameLoop& loop,
                                                     engine::HttpClient& http, const ServerAddress& server)
    : url(server.Url("/v1/time")), _bus(bus), _loop(loop), _http(http) {
  _checkRequests = bus.Subscribe<CheckInternetConnectionMessage>(
      [this](const CheckInternetConnectionMessage& message) { OnCheckInternetConnection(message); });
}

void InternetConnectionChecker::Start() {
  CheckInternetConnection();
  StartTimer(NormalInterval);
}

void InternetConnectionChecker::StartTimer(double intervalValue) {
  timerDisposable = _loop.Every(intervalValue, [this] { CheckInternetConnection(); });
}

void InternetConnectionChecker::CheckInternetConnection() {
  // Dropping the previous watcher drops its request with it: an older answer is never seen.
  _watching = _loop.Start(WatchProbe());
}

// For example, the probe made here fails: the popup opens and the 3 second timer starts afresh. A
// later probe succeeds: the message's action runs, the timer returns to 5 seconds and the popup
// closes.
void InternetConnectionChecker::OnCheckInternetConnection(const CheckInternetConnectionMessage& message) {
  onlineAction = [this, action = message.action] {
    if (action) action();
    StartTimer(NormalInterval);
  };
  offlineAction = [this] { StartTimer(WaitingInterval); };
  CheckInternetConnection();
  StartTimer(WaitingInterval);
}

engine::Routine InternetConnectionChecker::WatchProbe() {
  engine::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = ProbeTimeout;
  engine::HttpResponse response;
  co_await engine::Fetch(_http, std::move(request), response);
  if (response.ConnectionError() || response.ProtocolError()) {
    OnOffline();
  } else {
    OnOnline();
  }
}

void InternetConnectionChecker::OnOffline() {
  isShow = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::InternetConnection, true});
  // Taken out before it runs: the action may hand over a new one. The online action stays.
  if (auto action = std::exchange(offlineAction, nullptr)) action();
}

void InternetConnectionChecker::OnOnline() {
  // Both actions are cleared before the call, so a request made from inside the action keeps the
  // pair it stores.
  auto action = std::exchange(onlineAction, nullptr);
  offlineAction = nullptr;
  if (action) action();
  if (std::exchange(isShow, false)) _bus.Publish(ChangeScreenMessage{ScreenId::InternetConnection, false});
}
