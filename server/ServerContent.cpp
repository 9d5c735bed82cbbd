#include "server/ServerContent.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "protocol/JsonMembers.h"
#include "protocol/RemoteShopJson.h"
#include "protocol/SlotTable.h"

namespace server {
namespace {

using nlohmann::json;

// The game's reader checks kinds and names but lets a server answer leave parts out; the file
// the server answers with must give them all.
void CheckCatalogue(const std::string& text, const std::string& source) {
  ParseRemoteShopResponse(text, source);
  const json catalogue = engine::ParseJson(text, source);
  const json& items = RequiredMember(catalogue, "", "items", source);
  for (std::size_t i = 0; i < items.size(); ++i) {
    RequiredMember(items[i], IndexedPath("items", i), "slot_type", source);
    RequiredMember(items[i], IndexedPath("items", i), "rewards", source);
  }
  RequiredMember(RequiredMember(catalogue, "", "conversion_offer", source), "conversion_offer", "rewards", source);
  const json& steps = RequiredMember(RequiredMember(catalogue, "", "step_offer", source), "step_offer", "steps", source);
  for (std::size_t i = 0; i < steps.size(); ++i) RequiredMember(steps[i], IndexedPath("step_offer.steps", i), "rewards", source);
}

void CheckCombinations(const std::string& text, const std::string& source) { ParseSlotTable(text, source); }

std::string AnalyticsKey(const std::filesystem::path& file) {
  const json settings = engine::LoadJsonFile(file);
  engine::RequireField<std::string>(settings, "serverUrl", file.string());
  std::string key = engine::RequireField<std::string>(settings, "apiKey", file.string());
  if (key.empty()) engine::ThrowFieldError(file.string(), "apiKey", "empty");
  return key;
}

// The file's text once `check` accepted it.
template <class Check>
std::string CheckedText(const std::filesystem::path& file, Check check) {
  std::string text = engine::ReadTextFile(file);
  check(text, file.string());
  return text;
}

}  // namespace

ServerContent LoadServerContent(const std::filesystem::path& folder) {
  return {CheckedText(folder / "Shop" / "Catalogue.json", CheckCatalogue),
          CheckedText(folder / "Slots" / "Combinations.json", CheckCombinations),
          engine::ReadTextFile(folder / "Pages" / "Privacy.html"),
          engine::ReadTextFile(folder / "Pages" / "Terms.html"),
          AnalyticsKey(folder / "Settings" / "AnalyticsSettings.json")};
}

}  // namespace server
