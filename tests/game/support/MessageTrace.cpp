/*
 * Merges two sources, bus messages and the developer log, into one list of text lines. Messages
 * arrive through subscriptions made in the constructor and are recorded as they are published. Log
 * lines are pulled in lazily, before each message is added and whenever the list is read, with an
 * index marking where the next pull starts. That keeps both kinds in the order they happened.
 */
#include "tests/game/support/MessageTrace.h"

#include <algorithm>
#include <utility>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"

namespace {

std::string ContentLine(const char* name, const std::string& characterId, const std::vector<NpcContent>& content) {
  // One item with a preview is enough for the suffix, as in "MainLoadedContentRequest Anna 4 items
  // with pictures".
  const bool pictures = std::ranges::any_of(content, [](const NpcContent& item) { return !item.preview.IsEmpty(); });
  return engine::Format("{0} {1} {2} items{3}", name, characterId, content.size(), pictures ? " with pictures" : "");
}

std::string BackgroundLine(const MainLoadedBackgroundData& data) {
  // Empty sprites still count as slots: three backgrounds with one empty give "3 slots 2 filled".
  const auto filled = std::ranges::count_if(data.backgrounds, [](const engine::Sprite& s) { return !s.IsEmpty(); });
  return engine::Format("MainLoadedBackgroundRequest {0} {1} slots {2} filled", data.characterId,
                        data.backgrounds.size(), filled);
}

}  // namespace

MessageTrace::MessageTrace(engine::Bus& bus) : _nextLogLine(engine::Log::NextIndex()) {
  // The message type cannot be deduced from the arguments, hence the explicit operator() calls
  // below. The handler keeps the `name` pointer, so it must outlive the trace, as string literals
  // do.
  auto named = [this, &bus]<class T>(const char* name) {
    _subscriptions += bus.Subscribe<T>([this, name](const T&) { Record(name); });
  };
  named.operator()<LoadSavesReques>("LoadSavesReques");
  named.operator()<ServerDataLoadedRequest>("ServerDataLoadedRequest");
  named.operator()<ShopItemsLoadedRequest>("ShopItemsLoadedRequest");
  named.operator()<RemoteShopLoadRequest>("RemoteShopLoadRequest");
  named.operator()<HandshakeRequest>("HandshakeRequest");  // its payload holds a token: never traced
  named.operator()<ShowPrivacyPolicyPopup>("ShowPrivacyPolicyPopup");
  named.operator()<LoadMainSceneMessage>("LoadMainSceneMessage");
  named.operator()<ApplicationQuitMessage>("ApplicationQuitMessage");
  _subscriptions += bus.Subscribe<DateTimeLoaderMessage>([this](const DateTimeLoaderMessage& m) {
    Record(m.isSucces ? "DateTimeLoaderMessage true" : "DateTimeLoaderMessage false");
  });
  _subscriptions += bus.Subscribe<LoadGameProgressMessage>([this](const LoadGameProgressMessage& m) {
    Record(engine::Format("LoadGameProgressMessage {0} {1}", m.value, m.duration));
  });
  _subscriptions += bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) {
    Record(engine::Format("AnalyticEventMessage {0} {1}", ToString(m.analyticEventType), m.step_id));
  });
  _subscriptions += bus.Subscribe<MainLoadedContentRequest>([this](const MainLoadedContentRequest& m) {
    Record(ContentLine("MainLoadedContentRequest", m.dataRequest.characterId, m.dataRequest.loadedContent));
  });
  _subscriptions += bus.Subscribe<AnimatedLoadedContentRequest>([this](const AnimatedLoadedContentRequest& m) {
    Record(engine::Format("AnimatedLoadedContentRequest {0} {1} items", m.dataRequest.characterId,
                          m.dataRequest.loadedAnimatedContent.size()));
  });
  _subscriptions += bus.Subscribe<MainLoadedBackgroundRequest>(
      [this](const MainLoadedBackgroundRequest& m) { Record(BackgroundLine(m.dataRequest)); });
}

const std::vector<std::string>& MessageTrace::Lines() {
  // Fetches lines logged since the last message. The returned reference is to the live list, which
  // grows with later messages, so copy it to keep a snapshot.
  TakeLogLines();
  return _lines;
}

bool MessageTrace::Contains(std::string_view line) { return Count(line) > 0; }

int MessageTrace::Count(std::string_view line) {
  // Compares whole lines, so "log: LoadScreens" does not match "log: LoadScreens ended".
  return static_cast<int>(std::ranges::count(Lines(), line));
}

void MessageTrace::Record(std::string line) {
  TakeLogLines();  // what was logged before this message comes before it
  _lines.push_back(std::move(line));
}

void MessageTrace::TakeLogLines() {
  for (engine::LogLine& line : engine::Log::Lines(_nextLogLine)) {
    _lines.push_back("log: " + line.text);
    _nextLogLine = line.index + 1;
  }
}

bool IsSubsequence(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto next = lines.begin();
  for (const std::string& line : wanted) {
    // Taking the earliest match leaves the most lines for the rest of `wanted`. Stepping past it
    // means a line wanted twice must occur twice: in {a, b, a}, {a, a} is found but {b, b} is not.
    // An empty `wanted` gives true.
    next = std::find(next, lines.end(), line);
    if (next == lines.end()) return false;
    ++next;
  }
  return true;
}
