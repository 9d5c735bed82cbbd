#pragma once
// Probes the game server for the whole run and covers the game with the no-connection popup while
// the probe fails. Also runs actions that must only happen online, deferring them to the next
// successful probe (CheckInternetConnectionMessage).

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimerHandle.h"
#include "game/core/ServerAddress.h"

struct CheckInternetConnectionMessage;

class InternetConnectionChecker {
 public:
  static constexpr double NormalInterval = 5.0;   // seconds between probes
  static constexpr double WaitingInterval = 3.0;  // while an online-only action waits
  // A probe that hangs must still end before the next one replaces it, or a server that accepts
  // connections but never answers would never be reported.
  static constexpr double ProbeTimeout = 2.5;

  // Listens for online-only actions at once; probes from Start() on.
  InternetConnectionChecker(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                            const ServerAddress& server);
  InternetConnectionChecker(const InternetConnectionChecker&) = delete;
  InternetConnectionChecker& operator=(const InternetConnectionChecker&) = delete;

  // Probes at once, then every 5 seconds.
  void Start();

  // Replaces the periodic probe; the first probe comes one interval from now.
  void StartTimer(double intervalValue);
  // Probes now; only this probe's answer counts from here on.
  void CheckInternetConnection();
  void OnCheckInternetConnection(const CheckInternetConnectionMessage& message);

  const std::string url;
  bool isShow = false;  // the no-connection popup is up

 private:
  engine::Routine WatchProbe();
  void OnOffline();
  void OnOnline();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::HttpClient& _http;
  engine::Subscription _checkRequests;
  engine::TimerHandle timerDisposable;
  engine::RoutineHandle _watching;
  std::function<void()> onlineAction;
  std::function<void()> offlineAction;
};
