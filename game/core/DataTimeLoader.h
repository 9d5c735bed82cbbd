#pragma once
// The server clock. Fetches the current UTC time from the game server, keeps it in CurrentTime()
// and advances it by one second every second itself; every timer and stored deadline of the game
// reads it. Fetches again on every focus change, which corrects the drift after time in the
// background.

#include <string>
#include <string_view>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimerHandle.h"
#include "game/core/ServerAddress.h"

class DataTimeLoader {
 public:
  static constexpr double RetryDelay = 2.0;  // seconds between attempts after a failed request

  // Listens for focus changes at once; fetches from Start() on.
  DataTimeLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http, const ServerAddress& server);
  DataTimeLoader(const DataTimeLoader&) = delete;
  DataTimeLoader& operator=(const DataTimeLoader&) = delete;

  void Start() { GetCurrentTimer(); }

  // Ends a running fetch (and its request) and starts a new one.
  void GetCurrentTimer();

  // Exactly "yyyy-MM-dd HH:mm:ss"; the default date-time for anything else.
  static engine::DateTime ParseFormattedTime(std::string_view formattedTime);

  // The server time; the default date-time until the first successful fetch.
  static engine::DateTime CurrentTime() { return _currentTime; }

 private:
  friend class ProcessState;  // puts the clock back with the rest of the process's state
  static void ResetCurrentTime() { _currentTime = {}; }

  engine::Routine FetchRoutine();
  // False when the answer carries no usable time (reported, not retried).
  bool TakeTime(const std::string& body);
  void StartTicking();

  static inline engine::DateTime _currentTime{};

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::HttpClient& _http;
  const std::string _url;
  engine::Subscription _focus;
  engine::RoutineHandle _fetch;
  engine::TimerHandle _ticking;
};
