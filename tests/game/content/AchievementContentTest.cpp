// The shipped achievements, read as the game binds them at start-up: each one's texts in both
// languages, its icon shipped, and the screen's own words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/di/Registry.h"
#include "engine/log/Log.h"
#include "game/achievements/AchievementSettings.h"
#include "game/screens/LocalizationProvider.h"
#include "game/startup/ProcessState.h"
#include "game/startup/SettingsInstaller.h"

namespace {

namespace fs = std::filesystem;

// Binds the shipped settings through the game's own installer, parses the localizations, and then
// checks what the achievements refer to. Icon paths are looked up under the content folder, while
// text keys are first gathered, with the screen's own, and then looked up in each language.
// Process-wide state is reset after the test.
const fs::path kContent = HEARTLINE_CONTENT_DIR;

class ShippedAchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsInstaller(kContent).InstallBindings(registry);
    LocalizationProvider::ParseLocalizations();
  }
  void TearDown() override { ProcessState::Reset(); }

  const AchievementSettings& Achievements() const { return registry.Resolve<AchievementSettings>(); }

  engine::Registry registry;
};

TEST_F(ShippedAchievementsTest, EveryAchievementHasItsTextsInBothLanguagesAndItsIcon) {
  // Without this an empty list would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(Achievements().achievements.empty());
  std::vector<std::string> keys = {"AchievementScreen.Title", "AchievementScreen.Collect", "AchievementScreen.Back"};
  for (const auto& achievement : Achievements().achievements) {
    EXPECT_TRUE(fs::is_regular_file(kContent / achievement->image.path)) << achievement->name;
    keys.push_back(achievement->captionKey);
    keys.push_back(achievement->descriptionKey);
  }
  for (const std::string& key : keys) {
    for (const GameLanguage language : {GameLanguage::English, GameLanguage::Russian}) {
      // A fresh capture for each lookup ties a logged complaint to its own key and language.
      const engine::LogCapture log;
      EXPECT_NE(LocalizationProvider::GetText(key, language), key) << key << " in " << ToString(language);
      EXPECT_FALSE(log.Contains("Translation")) << key << " in " << ToString(language);
    }
  }
}

}  // namespace
