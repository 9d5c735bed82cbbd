/*
 * Follows the boot by listening on the bus: the constructor subscribes to the messages that mark
 * progress, and each handler turns its message into text for Write, which stamps it with the
 * loop's time.
 */
#include "game/app/BootLog.h"

#include <string>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"

BootLog::BootLog(engine::Bus& bus, const engine::FrameLoop& loop) : _loop(loop) {
  // T appears in no parameter, so calls must name it through operator(). The handler keeps the
  // bare pointer `what`, which must outlive the subscription; string literals do.
  auto milestone = [this, &bus]<class T>(const char* what) {
    _subscriptions += bus.Subscribe<T>([this, what](const T&) { Write(what); });
  };
  _subscriptions += bus.Subscribe<LoadGameProgressMessage>([this](const LoadGameProgressMessage& m) {
    // The value is a fraction: 0.35 reads as 35%.
    Write(engine::Format("loading bar toward {0:F0}% over {1} s", m.value * 100.0f, m.duration));
  });
  // Other analytics events share this message type; the filter keeps them out of the log.
  _subscriptions += bus.Subscribe<AnalyticEventMessage>(
      [](const AnalyticEventMessage& m) { return m.analyticEventType == AnalyticEventType::LoadingGameComplete; },
      [this](const AnalyticEventMessage& m) { Write(engine::Format("loading step {0}", m.step_id)); });
  _subscriptions += bus.Subscribe<DateTimeLoaderMessage>([this](const DateTimeLoaderMessage& m) {
    Write(m.isSucces ? "server time received" : "server time not received");
  });
  milestone.operator()<HandshakeRequest>("game handshake answered");
  milestone.operator()<ServerDataLoadedRequest>("save downloaded");
  milestone.operator()<ShopItemsLoadedRequest>("shop catalogue downloaded");
  milestone.operator()<LoadSavesReques>("services read the save");
  milestone.operator()<ShowPrivacyPolicyPopup>("privacy popup shown");
  milestone.operator()<LoadMainSceneMessage>("main scene released");
  milestone.operator()<ApplicationQuitMessage>("quitting");
}

void BootLog::Write(const std::string& what) const {
  engine::Log::Info(engine::Format("[boot {0:F2} s] {1}", _loop.Time(), what));
}
