// A broken authored file stops the server's start-up, naming the file and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/Json.h"
#include "server/Server.h"
#include "tests/engine/data/TempDir.h"

namespace server {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Constructs a server on a temporary copy of the authored content with one file spoilt or missing,
// and checks that the error names that file and, for JSON, the field. StartUpError turns the
// exception into text, or gives an empty text when the server comes up. The two tests of broken
// content damage one thing at a time and mend it before the next: the JSON test writes the
// authored document back, and the page test renames its file back. Damage left behind would be
// blamed on the cases after it.
class ContentTest : public testing::Test {
 protected:
  ContentTest() {
    const std::filesystem::path authored = HEARTLINE_CONTENT_DIR;
    // Makes content and Settings together. Copying a folder needs its parent to exist, and copying
    // a file to a missing Settings would create a file of that name.
    std::filesystem::create_directories(content / "Settings");
    for (const char* folder : {"Shop", "Slots", "Pages", "Characters"}) {
      std::filesystem::copy(authored / folder, content / folder, std::filesystem::copy_options::recursive);
    }
    for (const char* file : {"AnalyticsSettings.json", "TutorialSettings.json"}) {
      std::filesystem::copy(authored / "Settings" / file, content / "Settings");
    }
  }

  json Authored(const std::string& file) const { return engine::LoadJsonFile(content / file); }

  void Write(const std::string& file, const std::string& text) const {
    // The old text is dropped, so a shorter one leaves no tail behind. The stream is a temporary
    // and closes at the end of the statement, before a server reads the file.
    std::ofstream(content / file, std::ios::binary | std::ios::trunc) << text;
  }

  // What start-up stops with, or "" when the server starts.
  std::string StartUpError() const {
    try {
      // Constructing the server is enough, since the content is checked there; Start is not
      // called. The server is gone again when the block ends, which leaves the database file free
      // for the next case.
      Server server({.db = "sqlite:" + (dir / "heartline.db").string(), .content = content});
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  engine::TempDir dir;
  std::filesystem::path content = dir / "content";
};

// The function returns text, not JSON, so that a row can also give a file that does not parse. It
// gets its document by value, which lets the spawnRate row change it in place.
struct Breakage {
  const char* file;
  std::function<std::string(json)> broken;  // the file's text, from its authored JSON
  const char* field;                        // what the message must name
};

// The document with one JSON Patch operation applied.
std::string Patched(const json& document, const char* op, const char* path, const json& value = nullptr) {
  // A null value means that the operation has none, as for "remove"; a row therefore cannot set a
  // field to null this way. A path that is not in the document makes patch throw, so a row that no
  // longer fits the authored file does not pass unnoticed.
  json operation = {{"op", op}, {"path", path}};
  if (!value.is_null()) operation["value"] = value;
  return document.patch(json::array({operation})).dump();
}

// The control for the tests below: their errors mean something only if the untouched copy starts.
TEST_F(ContentTest, TheAuthoredContentStartsTheServer) { EXPECT_EQ(StartUpError(), ""); }

TEST_F(ContentTest, ABrokenFileStopsStartUpNamingTheFileAndField) {
  constexpr auto catalogue = "Shop/Catalogue.json";
  constexpr auto slots = "Slots/Combinations.json";
  constexpr auto analytics = "Settings/AnalyticsSettings.json";
  constexpr auto tutorial = "Settings/TutorialSettings.json";
  constexpr auto character = "Characters/01_Mila.json";
  // Three makers of breakages: text ignores the authored document, without removes a field, and
  // with replaces one. Their lambdas capture by copy, because they run in the loop further down,
  // when the makers' arguments are gone.
  const auto text = [](std::string text) { return [text](const json&) { return text; }; };
  const auto without = [](const char* path) { return [path](const json& d) { return Patched(d, "remove", path); }; };
  const auto with = [](const char* path, json value) {
    return [path, value](const json& d) { return Patched(d, "replace", path, value); };
  };
  // Paths and messages both count from 0, so /items/1/id is reported as 'items[1].id'. A missing
  // entry is blamed on its list and a wrong one on its place: removing combinations/2 names
  // 'combinations', while a bad value there names 'combinations[2]'. The spawnRate row takes 1
  // from the first rate, so the authored 100 becomes the 99 in the message. The quotes around a
  // name keep it from matching as part of a longer one.
  const Breakage breakages[] = {
      {catalogue, text("{\"items\": ["), "parse error"},
      {catalogue, text("[]"), "expected object"},
      {catalogue, without("/items"), "'items'"},
      {catalogue, with("/items", json::object()), "'items'"},
      {catalogue, without("/items/1/id"), "'items[1].id'"},
      {catalogue, with("/items/0/id", 5), "'items[0].id'"},
      {catalogue, with("/items/0/offer_type", "Huge"), "'items[0].offer_type'"},
      {catalogue, without("/items/2/slot_type"), "'items[2].slot_type'"},
      {catalogue, with("/items/2/slot_type", 7), "'items[2].slot_type'"},
      {catalogue, without("/items/0/rewards"), "'items[0].rewards'"},
      {catalogue, with("/items/0/rewards/0/type", "Gold"), "'items[0].rewards[0].type'"},
      {catalogue, with("/items/6/rewards/1/amount", 1.5), "'items[6].rewards[1].amount'"},
      {catalogue, with("/items/6/rewards/1/amount", -1000), "'items[6].rewards[1].amount'"},
      {catalogue, with("/step_offer/steps/3/rewards/0/amount", -1), "'step_offer.steps[3].rewards[0].amount'"},
      {catalogue, without("/conversion_offer"), "'conversion_offer'"},
      {catalogue, with("/conversion_offer/recovery_time", "60"), "'conversion_offer.recovery_time'"},
      {catalogue, without("/conversion_offer/rewards"), "'conversion_offer.rewards'"},
      {catalogue, without("/step_offer"), "'step_offer'"},
      {catalogue, without("/step_offer/steps"), "'step_offer.steps'"},
      {catalogue, without("/step_offer/steps/1/id"), "'step_offer.steps[1].id'"},
      {catalogue, without("/step_offer/steps/0/rewards"), "'step_offer.steps[0].rewards'"},
      {slots, text("{"), "parse error"},
      {slots, text("[]"), "expected an object"},
      {slots, without("/parameters"), "'parameters'"},
      {slots, with("/parameters", json::object()), "'parameters'"},
      {slots, without("/parameters/3/combinations/2"), "'parameters[3].combinations'"},
      {slots, with("/parameters/0/combinations/2", "Cherry"), "'parameters[0].combinations[2]'"},
      {slots, with("/parameters/1/combinations/0", 5), "'parameters[1].combinations[0]'"},
      {slots, without("/parameters/2/spawnRate"), "'parameters[2].spawnRate'"},
      {slots, with("/parameters/2/spawnRate", 7.5), "'parameters[2].spawnRate'"},
      {slots, with("/parameters/2/spawnRate", -1), "'parameters[2].spawnRate'"},
      {slots, [](json d) { d["parameters"][0]["spawnRate"] = d["parameters"][0]["spawnRate"].get<int>() - 1; return d.dump(); },
       "sum to 99"},
      {analytics, without("/apiKey"), "'apiKey'"},
      {analytics, with("/apiKey", ""), "'apiKey'"},
      {analytics, without("/serverUrl"), "'serverUrl'"},
      // The dashboard's tutorial steps and photos.
      {tutorial, without("/tutorialDatas"), "'tutorialDatas'"},
      {tutorial, with("/tutorialDatas", json::object()), "'tutorialDatas'"},
      {tutorial, with("/tutorialDatas/3/tutorialType", "Dance"), "'tutorialDatas[3].tutorialType'"},
      {tutorial, without("/tutorialDatas/0/tutorialType"), "'tutorialDatas[0].tutorialType'"},
      {character, without("/id"), "'id'"},
      {character, with("/content", "none"), "'content'"},
      {character, without("/content/2/Type"), "'content[2].Type'"},
      {character, with("/content/1/id", 4), "'content[1].id'"},
  };
  for (const Breakage& breakage : breakages) {
    SCOPED_TRACE(breakage.field);
    // Read before the file is overwritten, as this is what gets written back.
    const json authored = Authored(breakage.file);
    Write(breakage.file, breakage.broken(authored));
    const std::string error = StartUpError();
    // The bare name is looked for, so the message may give the file with any folder in front.
    EXPECT_THAT(error, HasSubstr(std::filesystem::path(breakage.file).filename().string()));
    EXPECT_THAT(error, HasSubstr(breakage.field));
    // The same document but not the same bytes, since dump writes it without the authored layout.
    Write(breakage.file, authored.dump());
  }
}

TEST_F(ContentTest, AMissingPageStopsStartUpNamingIt) {
  for (const char* page : {"Pages/Privacy.html", "Pages/Terms.html"}) {
    const auto file = content / page;
    // Outside content, so the server cannot find the page, but in the same temporary folder, so
    // the move is a plain rename.
    const auto kept = dir / "kept.html";
    std::filesystem::rename(file, kept);
    EXPECT_THAT(StartUpError(), HasSubstr(file.filename().string()));
    std::filesystem::rename(kept, file);
  }
}

}  // namespace
}  // namespace server
