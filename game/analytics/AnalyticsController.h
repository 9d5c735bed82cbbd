#pragma once
// Turns the game's messages into product-analytics events, and keeps the player's history in the
// save: the registration day and the number of distinct days played (server time).
//
// Made when the container starts: the client is set up (address, logging, session events, the
// key) and "loading_game_start" is logged at once; from then on the loading steps, the bank and
// offer claims, the daily bonus, the wheel, spending, the tutorial steps, the bank's opening and
// the screen the player looks at become events. Durations (the loading time, a tutorial step's
// time, the last screen's time at quit) are whole seconds on the server clock. The player's id
// from the game handshake goes with the events, also with those logged before it came.

#include <map>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/analytics/AnalyticsSettings.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/ServerAddress.h"
#include "game/core/TypedStorage.h"
#include "game/screens/ScreenId.h"
#include "protocol/TutorialType.h"

struct ChangeScreenMessage;
struct ShowBankOffersMessage;

class AnalyticsController {
 public:
  static constexpr const char* RegistrationDateKey = "reg_date";
  static constexpr const char* DaysInGameDateKey = "days_in_game_date";
  static constexpr const char* DaysInGameCountKey = "days_in_game_count";
  static constexpr double interval = 60.0;  // seconds between two checks for a new day

  AnalyticsController(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                      const ServerAddress& server, const AnalyticsSettings& settings);
  AnalyticsController(const AnalyticsController&) = delete;
  AnalyticsController& operator=(const AnalyticsController&) = delete;

  // Whole days from the registration day to today; 0 on the registration day.
  int GetDaysAfterRegistration() const;
  int GetDaysInGameCount() const;

  // The client the events go through; the quit waits until it is idle.
  const engine::AnalyticsClient& Client() const { return _client; }

 private:
  struct Stopwatch {
    engine::DateTime start;  // on the server clock; the default when it was not known yet
    double loopStart = 0;
  };

  void OnSavesLoaded();
  // Counts today once: the first check of every calendar day the game runs.
  void CountDayInGame();

  void OnAnalyticEvent(const AnalyticEventMessage& message);
  void OnLoadingStep(int stepId);
  void OnTutorialStart(TutorialType step);
  void OnTutorialEnd(TutorialType step);
  void OnShowBankOffers(const ShowBankOffersMessage& message);
  void OnChangeScreen(const ChangeScreenMessage& message);
  void OnApplicationQuit();

  // (Re)starts the stopwatch under `key`.
  void StartStopwatch(const std::string& key);
  // The stopwatch's whole seconds (0 when it never started); it is removed.
  int StopStopwatch(const std::string& key);

  engine::FrameLoop& _loop;
  StringStorage<std::string> _stringStorage;
  IntStorage<std::string> _intStorage;
  ScreenId currentOpenedScreen = ScreenId::Default;
  ScreenId previousOpenedScreen = ScreenId::Default;
  std::map<std::string, Stopwatch> dateTimes;  // the running stopwatches
  engine::AnalyticsClient _client;
  engine::TimerHandle _dayTimer;
  engine::DisposableBag _subscriptions;
};
