#pragma once
// The authored files the server hands out, read and checked once at start-up.

#include <filesystem>
#include <string>

#include "server/Dashboard.h"

namespace server {

struct ServerContent {
  std::string catalogue;     // Shop/Catalogue.json, as authored
  std::string combinations;  // Slots/Combinations.json, as authored
  std::string privacyPage;   // Pages/Privacy.html
  std::string termsPage;     // Pages/Terms.html
  std::string analyticsKey;  // "apiKey" of Settings/AnalyticsSettings.json, the one the game sends
  DashboardContent dashboard;  // the steps of Settings/TutorialSettings.json, the photos of Characters/
};

// Throws engine::DataError naming the file, and the field, of the first problem found.
ServerContent LoadServerContent(const std::filesystem::path& folder);

}  // namespace server
