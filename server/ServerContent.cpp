/*
 * Reads the authored files once and refuses to start on the first one that is wrong. Texts sent to
 * clients unchanged are checked but returned as read, not written out again from the parsed form.
 * The settings and character files are instead reduced to what the server uses: the analytics key,
 * the tutorial steps and the names of photo purchases. The helpers report a problem by throwing,
 * so LoadServerContent returns complete content or none.
 */
#include "server/ServerContent.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "protocol/JsonMembers.h"
#include "protocol/RemoteShopJson.h"
#include "protocol/SlotTable.h"
#include "protocol/TutorialType.h"

namespace server {
namespace {

using nlohmann::json;

// The game's reader checks kinds and names but lets a server answer leave parts out; the file
// the server answers with must give them all.
void CheckCatalogue(const std::string& text, const std::string& source) {
  // Called for its checks alone: it throws on a bad kind or name, and the parsed shop is dropped.
  // The text is then parsed again as plain JSON, because the members left out can only be seen
  // there.
  ParseRemoteShopResponse(text, source);
  const json catalogue = engine::ParseJson(text, source);
  const json& items = RequiredMember(catalogue, "", "items", source);
  for (std::size_t i = 0; i < items.size(); ++i) {
    RequiredMember(items[i], IndexedPath("items", i), "slot_type", source);
    RequiredMember(items[i], IndexedPath("items", i), "rewards", source);
  }
  // The inner call fetches the offer, or throws when it is absent; the outer one then looks for
  // the rewards inside it.
  RequiredMember(RequiredMember(catalogue, "", "conversion_offer", source), "conversion_offer", "rewards", source);
  const json& steps = RequiredMember(RequiredMember(catalogue, "", "step_offer", source), "step_offer", "steps", source);
  for (std::size_t i = 0; i < steps.size(); ++i) RequiredMember(steps[i], IndexedPath("step_offer.steps", i), "rewards", source);
}

void CheckCombinations(const std::string& text, const std::string& source) { ParseSlotTable(text, source); }

std::string AnalyticsKey(const std::filesystem::path& file) {
  const json settings = engine::LoadJsonFile(file);
  // The server has no use for this address itself, yet a settings file without it is refused.
  engine::RequireField<std::string>(settings, "serverUrl", file.string());
  std::string key = engine::RequireField<std::string>(settings, "apiKey", file.string());
  if (key.empty()) engine::ThrowFieldError(file.string(), "apiKey", "empty");
  return key;
}

// The steps in the order authored, by the number their analytics events carry.
std::vector<TutorialStep> TutorialSteps(const std::filesystem::path& file) {
  const json settings = engine::LoadJsonFile(file);
  const auto datas = engine::RequireField<json>(settings, "tutorialDatas", file.string());
  if (!datas.is_array()) engine::ThrowFieldError(file.string(), "tutorialDatas", "expected an array");
  std::vector<TutorialStep> steps;
  for (std::size_t i = 0; i < datas.size(); ++i) {
    const std::string path = IndexedPath("tutorialDatas", i);
    const json& name = RequiredMember(datas[i], path, "tutorialType", file.string());
    // A value that is not a string and a name that is no tutorial step both end up as no type, and
    // so share the error below.
    const auto type = name.is_string() ? EnumFromName<TutorialType>(name.get<std::string>()) : std::nullopt;
    if (!type) engine::ThrowFieldError(file.string(), path + ".tutorialType", "expected the name of a tutorial step");
    // The number is the enum's value, not the position in the file: steps authored in another
    // order keep their own numbers.
    steps.push_back({static_cast<int>(*type), name.get<std::string>()});
  }
  return steps;
}

// What buying each character's photo is called in its analytics event: "<character id>-<content id>".
std::vector<std::string> PhotoPurchases(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A directory is listed in no set order; sorting by path gives the same list on each machine and
  // makes the first broken file reported the same one.
  std::sort(files.begin(), files.end());
  std::vector<std::string> purchases;
  for (const auto& file : files) {
    const json character = engine::LoadJsonFile(file);
    const auto id = engine::RequireField<std::string>(character, "id", file.string());
    const auto content = engine::RequireField<json>(character, "content", file.string());
    if (!content.is_array()) engine::ThrowFieldError(file.string(), "content", "expected an array");
    for (std::size_t i = 0; i < content.size(); ++i) {
      const std::string path = IndexedPath("content", i);
      const json& type = RequiredMember(content[i], path, "Type", file.string());
      const json& contentId = RequiredMember(content[i], path, "id", file.string());
      // The id is checked for entries of other types too, so a mistake is reported even where it
      // would not be used.
      if (!contentId.is_string()) engine::ThrowFieldError(file.string(), path + ".id", "expected a string");
      // For a character "anna" with a photo "beach" this adds "anna-beach". Entries of another
      // type are skipped without an error.
      if (type == "Photo") purchases.push_back(id + "-" + contentId.get<std::string>());
    }
  }
  return purchases;
}

// The file's text once `check` accepted it.
template <class Check>
std::string CheckedText(const std::filesystem::path& file, Check check) {
  // The check gets the file's path as well, to name it in its error. It throws to refuse;
  // returning means the text is accepted.
  std::string text = engine::ReadTextFile(file);
  check(text, file.string());
  return text;
}

}  // namespace

ServerContent LoadServerContent(const std::filesystem::path& folder) {
  // A braced list is evaluated from left to right, so the files are read in this order and the
  // first problem is the one reported. The order must match the fields of ServerContent, since
  // several neighbours are plain strings and a swap would still compile.
  return {CheckedText(folder / "Shop" / "Catalogue.json", CheckCatalogue),
          CheckedText(folder / "Slots" / "Combinations.json", CheckCombinations),
          engine::ReadTextFile(folder / "Pages" / "Privacy.html"),
          engine::ReadTextFile(folder / "Pages" / "Terms.html"),
          AnalyticsKey(folder / "Settings" / "AnalyticsSettings.json"),
          {TutorialSteps(folder / "Settings" / "TutorialSettings.json"), PhotoPurchases(folder / "Characters")}};
}

}  // namespace server
