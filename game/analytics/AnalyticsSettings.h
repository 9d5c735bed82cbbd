#pragma once
// Where the analytics events go and the key they go with (Settings/AnalyticsSettings.json).

#include <string>

struct AnalyticsSettings {
  std::string serverUrl;  // the events endpoint: a path on the game server, or a whole address
  std::string apiKey;     // 32 lowercase hexadecimal characters
};
