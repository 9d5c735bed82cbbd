/*
 * Turns messages from the bus into logged analytics events and measures the times some of them
 * carry. The saved registration date and day count are brought up to date once the saves are
 * loaded. The stopwatches for loading, tutorial steps and screens share one map, dateTimes, and
 * are told apart by their keys; StopStopwatch both reads and removes an entry. Events are flushed
 * when the application quits or the session restarts.
 */
#include "game/analytics/AnalyticsController.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/KestroTokenParser.h"
#include "game/core/StartupMessages.h"
#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "protocol/EnumNames.h"

namespace {

constexpr int LastLoadingStep = 5;

engine::DateTime Today() { return DataTimeLoader::CurrentTime().Date(); }

// Both dates are written as the day at 00:00:00; an unreadable one reads as absent.
std::optional<engine::DateTime> ReadDate(const std::string& text) {
  return engine::DateTime::ParseExact(text, engine::DateTime::SortablePattern);
}

template <class E>
std::string Name(E value) {
  return std::string(ToString(value));
}

// The three key builders use different prefixes, so a loading step, a tutorial step and a screen
// with equal numbers or names never share a stopwatch.
std::string LoadingStepKey(int stepId) {
  return "analyticEventType_" + Name(AnalyticEventType::LoadingGameComplete) + "_step_id_" + std::to_string(stepId);
}

std::string TutorialKey(TutorialType step) {
  return "tutorial_type_" + Name(step) + "_step_id_" + std::to_string(static_cast<int>(step));
}

std::string ScreenKey(ScreenId screen) { return "opened_screen_" + Name(screen); }

}  // namespace

AnalyticsController::AnalyticsController(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                                         const ServerAddress& server, const AnalyticsSettings& settings)
    : _loop(loop),
      _stringStorage(bus, ""),
      _intStorage(bus, ""),
      _client(http, [] { return DataTimeLoader::CurrentTime(); }) {
  _client.SetServerUrl(server.Url(settings.serverUrl));
  _client.EnableLogging(true);
  _client.TrackSessionEvents(true);
  _client.Initialize(settings.apiKey);
  _client.LogEvent("loading_game_start");

  // The handlers are attached only after the client is set up, since any of them may log at once.
  _subscriptions += bus.Subscribe<AnalyticEventMessage>([this](const auto& m) { OnAnalyticEvent(m); });
  _subscriptions += bus.Subscribe<TutorialStartMessage>([this](const auto& m) { OnTutorialStart(m.tutorialType); });
  _subscriptions += bus.Subscribe<TutorialEndMessage>([this](const auto& m) { OnTutorialEnd(m.tutorialType); });
  _subscriptions += bus.Subscribe<ShowBankOffersMessage>([this](const auto& m) { OnShowBankOffers(m); });
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const auto&) { OnSavesLoaded(); });
  _subscriptions += bus.Subscribe<ChangeScreenMessage>([this](const auto& m) { OnChangeScreen(m); });
  _subscriptions += bus.Subscribe<ApplicationQuitMessage>([this](const auto&) { OnApplicationQuit(); });
  // A session ending for a restart sends what it logged, as a quit does.
  _subscriptions += bus.Subscribe<RestartSessionRequest>([this](const auto&) { _client.Flush(); });
  // Logged under the same name and property as the OfferConfirm event, so the two count together
  // in the reports.
  _subscriptions += bus.Subscribe<FreeLabelRewardRequest>([this](const FreeLabelRewardRequest& m) {
    _client.LogEvent("offer_confirm", {{"offer_id", m.offerData.id}});
  });
  // The player as the game server knows them, for the events' user.
  _subscriptions += bus.Subscribe<HandshakeRequest>([this](const HandshakeRequest& m) {
    if (std::string userId = KestroTokenParser::ExtractUserId(m.message); !userId.empty()) {
      _client.SetUserId(std::move(userId));
    }
  });
}

int AnalyticsController::GetDaysAfterRegistration() const {
  const auto registered = ReadDate(_stringStorage.Get(RegistrationDateKey));
  if (!registered) return 0;
  // Both sides are midnights, so this counts calendar days, not spans of 24 hours: registered late
  // on Monday and asked early on Thursday gives 3. A clock that stands before the registration day
  // gives 0.
  return std::max(0, (Today() - *registered).Days());
}

int AnalyticsController::GetDaysInGameCount() const { return _intStorage.Get(DaysInGameCountKey); }

void AnalyticsController::OnSavesLoaded() {
  // Written only when no readable date is stored, so later loads keep the first one.
  if (!ReadDate(_stringStorage.Get(RegistrationDateKey))) {
    _stringStorage.Set(RegistrationDateKey, Today().ToString());
  }
  CountDayInGame();
  // Without the repeated check, a run that goes on past midnight would not count the new day.
  _dayTimer = _loop.Every(interval, [this] { CountDayInGame(); });
}

void AnalyticsController::CountDayInGame() {
  const engine::DateTime today = Today();
  const auto counted = ReadDate(_stringStorage.Get(DaysInGameDateKey));
  // Each day counts once, and a clock set back adds nothing. If Tuesday was the last day counted
  // and the count is 4, Tuesday again or Monday leaves 4, and Friday makes it 5: days skipped in
  // between are not added. With no readable date, today counts.
  if (counted && today <= *counted) return;
  _intStorage.Set(DaysInGameCountKey, GetDaysInGameCount() + 1);
  _stringStorage.Set(DaysInGameDateKey, today.ToString());
}

void AnalyticsController::OnAnalyticEvent(const AnalyticEventMessage& m) {
  // There is no default case, so a new event type passes through unlogged until it gets a case
  // here.
  switch (m.analyticEventType) {
    case AnalyticEventType::LoadingGameComplete:
      OnLoadingStep(m.step_id);
      return;
    case AnalyticEventType::BankConfirm:
      _client.LogEvent("bank_item_confirm", {{"bank_source_id", m.bank_source_id}, {"bank_item_id", m.bank_item_id}});
      return;
    case AnalyticEventType::OfferConfirm:
      _client.LogEvent("offer_confirm", {{"offer_id", m.offer_id}});
      return;
    case AnalyticEventType::DailyBonusOpen:
      _client.LogEvent("ui_daily bonus_open",
                       {{"daily_bonus_id", m.daily_bonus_id}, {"real_day_playing", m.real_day_playing}});
      return;
    case AnalyticEventType::DailyBonusCollect:
      _client.LogEvent("daily_bonus_collect", {{"daily_bonus_id", m.daily_bonus_id},
                                               {"real_day_playing", m.real_day_playing},
                                               {"reward_type", Name(m.reward_type)},
                                               {"reward_amount", m.reward_amount}});
      return;
    case AnalyticEventType::RouletteStart:
      _client.LogEvent("roulette_start", {{"multiplier", m.multiplier}});
      return;
    case AnalyticEventType::RouletteEnd:
      _client.LogEvent("roulette_end", {{"multiplier", m.multiplier},
                                        {"reward_type", Name(m.reward_type)},
                                        {"reward_amount", m.reward_amount},
                                        {"run_in_row", m.run_in_row}});
      return;
    case AnalyticEventType::RouletteEvent:
      _client.LogEvent("roulette_event", {{"event_id", m.event_id},
                                          {"event_round", m.event_round},
                                          {"reward_type", Name(m.reward_type)},
                                          {"reward_amount", m.reward_amount},
                                          {"event_cycle", m.event_cycle}});
      return;
    case AnalyticEventType::SpenSoftResource:
      _client.LogEvent("spent_soft", {{"count", m.count}, {"purchase", m.purchase}});
      return;
    case AnalyticEventType::SpentHardResource:
      _client.LogEvent("spent_hard", {{"count", m.count}, {"purchase", m.purchase}});
      return;
    // Nothing is logged here: OnApplicationQuit writes exit_app, with the screen and the time
    // spent on it.
    case AnalyticEventType::ExitApp:
      return;
  }
}

// Step 1 starts the loading stopwatch (again), step 5 reads it; steps past 5 are not reported.
void AnalyticsController::OnLoadingStep(int stepId) {
  if (stepId == 1) StartStopwatch(LoadingStepKey(1));
  if (stepId < LastLoadingStep) {
    _client.LogEvent("loading_game_step_complete", {{"step_id", stepId}});
  } else if (stepId == LastLoadingStep) {
    // The key is that of step 1, so loading_time covers the whole way from step 1 to step 5; the
    // steps between start no stopwatch. If step 1 never came, the time is 0.
    _client.LogEvent("loading_game_step_complete",
                     {{"step_id", stepId}, {"loading_time", StopStopwatch(LoadingStepKey(1))}});
  }
}

// A step already under way is not started again: its first start counts.
void AnalyticsController::OnTutorialStart(TutorialType step) {
  const std::string key = TutorialKey(step);
  // StopStopwatch removes the key when the step ends, so a step that is played again later is
  // timed and logged again.
  if (dateTimes.contains(key)) return;
  StartStopwatch(key);
  _client.LogEvent("tutorial_step_start", {{"step_id", static_cast<int>(step)}});
}

void AnalyticsController::OnTutorialEnd(TutorialType step) {
  // An end without a start is still logged, with 0 seconds.
  const int seconds = StopStopwatch(TutorialKey(step));
  // The property's name ends with a blank, as the studio's reports read it.
  _client.LogEvent("tutorial_step_complete", {{"step_id", static_cast<int>(step)}, {"loading_time ", seconds}});
}

void AnalyticsController::OnShowBankOffers(const ShowBankOffersMessage& m) {
  // Every resource other than Money is logged as the hard bank.
  _client.LogEvent(m.resourceType == ResourceType::Money ? "bank_soft_open" : "bank_hard_open",
                   {{"bank_source_id", m.bank_source_id}});
}

// The speech popup is part of the main screen. Opening a screen makes the one before it the
// previous; closing the current one returns to the previous, its time counted anew.
void AnalyticsController::OnChangeScreen(const ChangeScreenMessage& m) {
  if (m.enabled) {
    const ScreenId opened = m.screenId == ScreenId::CharacterSpeakingPopup ? ScreenId::Main : m.screenId;
    // Opening the speech popup over the main screen ends here, so the main screen's time runs on.
    if (opened == currentOpenedScreen) return;
    // Only the screen now opening may have a running stopwatch; erasing a key that is not there
    // does nothing.
    dateTimes.erase(ScreenKey(currentOpenedScreen));
    dateTimes.erase(ScreenKey(previousOpenedScreen));
    // Only one step back is remembered: after opening A, B and C, closing C returns to B, and A is
    // forgotten. Default means that no screen is open, so it never becomes the previous one.
    if (currentOpenedScreen != ScreenId::Default) previousOpenedScreen = currentOpenedScreen;
    currentOpenedScreen = opened;
    // The close of a screen that is not the current one falls through both branches and changes
    // nothing. That includes the speech popup, whose opening was recorded as Main.
    StartStopwatch(ScreenKey(opened));
  } else if (m.screenId == currentOpenedScreen && previousOpenedScreen != ScreenId::Default) {
    dateTimes.erase(ScreenKey(currentOpenedScreen));
    currentOpenedScreen = previousOpenedScreen;
    StartStopwatch(ScreenKey(currentOpenedScreen));
  }
}

// The last event of the run, then everything queued goes.
void AnalyticsController::OnApplicationQuit() {
  if (currentOpenedScreen != ScreenId::Default) {
    // The time runs from the last opening of this screen or the last return to it, not from the
    // start of the run.
    const int seconds = StopStopwatch(ScreenKey(currentOpenedScreen));
    _client.LogEvent("exit_app", {{"screen_name", Name(currentOpenedScreen)}, {"time_since_stage_start", seconds}});
  }
  // The flush comes last so that exit_app goes out too, and it happens even when no screen was
  // open.
  _client.Flush();
}

void AnalyticsController::StartStopwatch(const std::string& key) {
  // Both clocks are noted because the server time may still be unset now, and only StopStopwatch
  // can tell which one to use.
  dateTimes[key] = {DataTimeLoader::CurrentTime(), _loop.Time()};
}

// Whole seconds, the fraction dropped, on the server clock; 0 for a stopwatch never started. One
// started before the server clock was known (loading step 1 comes before it) counts the frame
// loop's seconds instead: the server clock ticks with the loop, so the two agree.
int AnalyticsController::StopStopwatch(const std::string& key) {
  const auto found = dateTimes.find(key);
  if (found == dateTimes.end()) return 0;
  // Copied first, because erasing the entry invalidates found.
  const Stopwatch stopwatch = found->second;
  dateTimes.erase(found);
  const engine::DateTime now = DataTimeLoader::CurrentTime();
  // An unset date at either end would make the difference meaningless. For a start at loop time
  // 3.0 without a server clock and a stop at 10.9, the result is 7.9, returned as 7.
  const double seconds = stopwatch.start.IsDefault() || now.IsDefault() ? _loop.Time() - stopwatch.loopStart
                                                                         : (now - stopwatch.start).TotalSeconds();
  return static_cast<int>(seconds);
}
