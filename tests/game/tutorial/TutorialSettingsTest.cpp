// The shipped tutorial steps and how a broken tutorial file is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/data/DataError.h"
#include "game/tutorial/TutorialSettingsReader.h"
#include "game/tutorial/TutorialTargets.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/screens/LocalizationFixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// One test reads the shipped steps and checks them against the target keys, the step names and the
// localization files, so that a step added in one place but not the others fails here. The other
// takes the same shipped file, damages a single field and expects the reader to throw a DataError.
// Because the base is the real content, that field is the only difference from a file known to
// load.
const fs::path kShipped = fs::path(HEARTLINE_CONTENT_DIR) / "Settings" / "TutorialSettings.json";

class ShippedTutorialTest : public LocalizationFixture {};

// Every step has its record, is remembered once ended, points at a target some screen registers,
// chains only to steps that exist and has its hint in every language.
TEST_F(ShippedTutorialTest, EveryStepIsAuthoredWithARegisteredTargetAndItsHint) {
  const TutorialSettings settings = TutorialSettingsReader::Read(kShipped);
  Load(LocalizationProvider::ReadLocalizationFiles(fs::path(HEARTLINE_CONTENT_DIR) / "Localization"));
  // The allowed keys are listed by hand, so a step pointing at a new target needs that target
  // added here too.
  const std::set<std::string> targets = {"",
                                         TutorialTargets::MainScreen,
                                         TutorialTargets::ChoiceGirlButton,
                                         TutorialTargets::UpgradesFirstBeautyElement,
                                         TutorialTargets::DialogueAnswers,
                                         TutorialTargets::GalleryFirstContent,
                                         TutorialTargets::GalleryFullSizeBackButton,
                                         TutorialTargets::RouletteSpinButton};
  // The loop below only proves that each named step has a record. The count also catches a
  // duplicate, which a lookup by step would pass over.
  EXPECT_EQ(settings.tutorialDatas.size(), 10u);
  for (const auto& [step, name] : EnumNames<TutorialType>::names) {
    if (step == TutorialType::None) continue;
    SCOPED_TRACE(name);
    const TutorialData* data = settings.GetTutorialData(step);
    // Stops the test, since the pointer is used right after. Steps later in the list then go
    // unchecked until this one has its record.
    ASSERT_NE(data, nullptr);
    EXPECT_THAT(data->completeTutorials, ::testing::Contains(step));
    EXPECT_TRUE(targets.contains(data->parentKey)) << data->parentKey;
    EXPECT_TRUE(data->isMaskActive || data->isBackgroundActive) << "a step nobody can end";
    if (data->isMaskActive) {
      // A window with either side zero gives a product of 0 and fails, as there would be nothing
      // to tap.
      EXPECT_GT(data->maskSize.x * data->maskSize.y, 0);
    }
    if (data->nextTutorialType != TutorialType::None) {
      EXPECT_NE(settings.GetTutorialData(data->nextTutorialType), nullptr);
    }
    for (const GameLanguage lang : LocalizationProvider::GetAvaliableLanguages()) {
      // A text equal to its own key is taken as a missing translation.
      EXPECT_NE(LocalizationProvider::GetText(data->tutorialKey, lang), data->tutorialKey) << ToString(lang);
    }
  }
  // The main screen's steps name its buttons.
  EXPECT_EQ(settings.GetTutorialData(TutorialType::MainUpgradeButton)->childKey, "upgradeButton");
  // The loop checks parentKey but not childKey, so a mistyped button name would only be caught by
  // these comparisons.
  EXPECT_EQ(settings.GetTutorialData(TutorialType::MainGalleryButton)->childKey, "galleryButton");
  EXPECT_EQ(settings.GetTutorialData(TutorialType::MainRouletteButton)->childKey, "rouletteButton");
}

TEST(TutorialSettingsReaderTest, ABrokenStepFailsNamingTheFileAndTheField) {
  const struct {
    const char* name;
    const char* field;
    std::string value;
    const char* expected;
  } cases[] = {
      {"UnknownStep", "tutorialType", R"("Farewell")", "tutorialDatas[1]: field 'tutorialType': unknown name"},
      {"NumberInTheDoneList", "completeTutorials", "[\"Greeting\", 3]", "field 'completeTutorials[1]'"},
      {"VectorAsNumber", "maskSize", "12", "field 'maskSize'"},
      {"VectorWithoutY", "dialaogueWindowPosition", R"({"x": 1})", "field 'dialaogueWindowPosition'"},
      {"FlagAsText", "isMaskActive", R"("yes")", "field 'isMaskActive'"},
  };
  const engine::TempDir dir;
  const fs::path file = dir.Path() / "TutorialSettings.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for every case, so the damage of one does not carry over into the next.
    auto json = nlohmann::json::parse(std::ifstream(kShipped));
    // The value is itself JSON text, which lets a case put in a wrong type as easily as a wrong
    // name. Index 1 is the one the UnknownStep case expects in its message.
    json["tutorialDatas"][1][c.field] = nlohmann::json::parse(c.value);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the reader opens it.
    std::ofstream(file) << json.dump();
    try {
      TutorialSettingsReader::Read(file);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "read a broken " << c.field;
    } catch (const engine::DataError& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string()));
      EXPECT_THAT(error.what(), HasSubstr(c.expected));
    }
  }
}

}  // namespace
