#include "game/core/DataTimeLoader.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/net/Fetch.h"
#include "game/core/StartupMessages.h"

DataTimeLoader::DataTimeLoader(engine::Bus& bus, engine::FrameLoop& loop, engine::HttpClient& http,
                               const ServerAddress& server)
    : _bus(bus), _loop(loop), _http(http), _url(server.Url("/v1/time")) {
  _focus = bus.Subscribe<ApplicationFocusMessage>([this](const ApplicationFocusMessage&) { GetCurrentTimer(); });
}

void DataTimeLoader::GetCurrentTimer() {
  _fetch.Cancel();  // ends the request too: one fetch in flight at most
  _fetch = _loop.Start(FetchRoutine());
}

engine::DateTime DataTimeLoader::ParseFormattedTime(std::string_view formattedTime) {
  return engine::DateTime::ParseExact(formattedTime, engine::DateTime::SortablePattern).value_or(engine::DateTime{});
}

engine::Routine DataTimeLoader::FetchRoutine() {
  engine::HttpResponse response;
  for (;;) {
    engine::HttpRequest request;
    request.url = _url;
    co_await engine::Fetch(_http, std::move(request), response);
    if (response.Succeeded()) break;
    _bus.Publish(DateTimeLoaderMessage{false});
    engine::Log::Error("Ошибка при получении данных: " + response.error);
    co_await engine::WaitSeconds(RetryDelay);
  }
  if (!TakeTime(response.body)) {
    _bus.Publish(DateTimeLoaderMessage{false});
    co_return;
  }
  engine::Log::Info("Текущее время: " + _currentTime.ToString(engine::DateTime::DisplayPattern));
  StartTicking();
  _bus.Publish(DateTimeLoaderMessage{true});
}

bool DataTimeLoader::TakeTime(const std::string& body) {
  // A body that is not JSON, or a "utc_now" that is no text, carries no time either.
  nlohmann::json answer;
  try {
    answer = engine::ParseJson(body, "time answer");
  } catch (const engine::DataError&) {
  }
  const auto utcNow = answer.is_object() ? answer.find("utc_now") : answer.end();
  if (utcNow == answer.end() || !utcNow->is_string() || utcNow->get_ref<const std::string&>().empty()) {
    engine::Log::Warning("Время не получено.");
    return false;
  }
  const engine::DateTime parsed = ParseFormattedTime(utcNow->get_ref<const std::string&>());
  if (parsed.IsDefault()) {
    engine::Log::Warning("Невозможно конвертировать строку в DateTime.");
    return false;
  }
  _currentTime = parsed;
  return true;
}

void DataTimeLoader::StartTicking() {
  const auto tick = [] { _currentTime = _currentTime.AddSeconds(1); };
  tick();  // the first second counts at once
  // An interval timer rather than a wait per second: it lands on exact times, so the clock does
  // not drift with the frame rate, and a long frame still counts every second it spanned.
  _ticking = _loop.Every(1.0, tick);
}
