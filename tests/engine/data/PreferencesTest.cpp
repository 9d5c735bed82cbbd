/*
 * Exercises a key-value store that keeps its values in a JSON file, working on real files in a
 * folder made fresh for each test. The usual path is to set values, save, and open a second store
 * on the same path to see what reached the disk. Directory listings show which files a step leaves
 * behind, and captured log lines show what was reported. The last suite starts from files that do
 * not hold a JSON object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/data/Preferences.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

class PreferencesTest : public testing::Test {
 protected:
  // Returns a set because directory iteration has no defined order; tests can then compare the
  // whole folder with a literal.
  std::set<std::string> FilesInFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // Puts content on disk behind the store's back. Binary mode keeps the bytes exact, and the
  // temporary stream closes the file before the call returns.
  void WriteRaw(const std::string& content) const { std::ofstream(file, std::ios::binary) << content; }

  // Must stay above the file path, whose initializer uses it: members are initialized in the order
  // they are declared.
  TempDir dir;
  std::filesystem::path file = dir / "preferences.json";
};

TEST_F(PreferencesTest, ValuesSurviveIntoTheNextStore) {
  {
    // The inner scope ends this store before the next one opens the same file.
    Preferences prefs(file);
    prefs.SetInt("SaveSelectedButtonBackgroundIndex", 3);
    prefs.SetInt("IndexSecondGroup", -1);
    prefs.SetString("name", "Ольга");
    prefs.SetString("gone", "soon");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences next(file);
  EXPECT_EQ(next.GetInt("SaveSelectedButtonBackgroundIndex"), 3);
  // The fallback 7 differs from the stored -1, so reading the default by mistake would show.
  EXPECT_EQ(next.GetInt("IndexSecondGroup", 7), -1);
  EXPECT_EQ(next.GetString("name"), "Ольга");
  next.DeleteKey("gone");
  EXPECT_FALSE(next.HasKey("gone"));
  ASSERT_TRUE(next.Save());
  // The store named next is still alive here, so the deletion must have reached the file through
  // Save and not through closing.
  EXPECT_FALSE(Preferences(file).HasKey("gone"));
}

TEST_F(PreferencesTest, MissingAndMismatchedKeysReadAsTheDefault) {
  Preferences prefs(file);
  EXPECT_FALSE(prefs.HasKey("SaveSelectedButtonBackgroundIndex"));
  EXPECT_EQ(prefs.GetInt("SaveSelectedButtonBackgroundIndex"), 0);
  EXPECT_EQ(prefs.GetInt("SaveSelectedButtonBackgroundIndex", 5), 5);
  EXPECT_EQ(prefs.GetString("name", "none"), "none");
  prefs.SetString("text", "12");
  prefs.SetInt("number", 12);
  // Values are not converted between types: the text "12" does not read as a number, nor the
  // number 12 as text. The key still exists, so HasKey and a getter's default answer different
  // questions.
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetString("number", "none"), "none");
  EXPECT_TRUE(prefs.HasKey("text"));
}

TEST_F(PreferencesTest, ANewStoreWritesNothingUntilChanged) {
  { Preferences prefs(file); }
  // Closing a store saves pending changes, but one that was never changed must not create a file.
  EXPECT_TRUE(FilesInFolder().empty());
}

// The unnamed store is destroyed at the end of its statement, and that is what writes the value;
// Save is not called here.
TEST_F(PreferencesTest, UnsavedChangesAreSavedWhenTheStoreCloses) {
  { Preferences(file).SetInt("IndexSecondGroup", 2); }
  EXPECT_EQ(Preferences(file).GetInt("IndexSecondGroup"), 2);
}

TEST_F(PreferencesTest, SavingReplacesTheFileAndLeavesNoTemporaryFile) {
  WriteRaw(R"({"old": 1})");
  // Stands for a run that died halfway through a save. The next save has to cope with the leftover
  // and must not leave it in the folder.
  std::ofstream(dir / "preferences.json.tmp") << "left over by a crash";
  Preferences prefs(file);
  prefs.SetInt("new", 2);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(FilesInFolder(), std::set<std::string>{"preferences.json"});
  // The key already in the file survives next to the new one, so a save writes the loaded values
  // together with the changes.
  EXPECT_EQ(nlohmann::json::parse(ReadTextFile(file)), (nlohmann::json{{"old", 1}, {"new", 2}}));
}

// The store holds the device's secret.
TEST_F(PreferencesTest, TheFileIsReadableByItsOwnerOnlyAlsoWhenAnEarlierOneWasNot) {
  using std::filesystem::perms;
  // Masks the status down to the permission bits, so the comparison below demands exactly read and
  // write for the owner, with no further bit set.
  const auto rights = [](const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & perms::mask;
  };
  const std::filesystem::path temp = dir / "preferences.json.tmp";
  // The first round lets the store create the file; the second saves over an existing file and a
  // leftover temporary one, both opened to everybody.
  for (const bool earlierFiles : {false, true}) {
    SCOPED_TRACE(earlierFiles ? "over wide files" : "new");
    if (earlierFiles) {
      WriteRaw("{}");
      std::ofstream(temp) << "left over by a crash";
      // Rewriting an existing file keeps its mode, so the file from the first round would still be
      // narrow. It has to be widened explicitly for the second round to test anything.
      std::filesystem::permissions(file, perms::all);
      std::filesystem::permissions(temp, perms::all);
    }
    Preferences prefs(file);
    prefs.SetString("kestro.device_secret", "s3cr3t");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(rights(file), perms::owner_read | perms::owner_write);
  }
}

TEST_F(PreferencesTest, SaveCreatesTheDataFolder) {
  // The folder "player" does not exist yet, so saving has to create it before it can write.
  Preferences prefs(dir / "player" / "preferences.json");
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(dir / "player" / "preferences.json").GetInt("a"), 1);
}

TEST_F(PreferencesTest, AFailedSaveIsLoggedAndKeepsTheValues) {
  // A regular file takes the place of the parent folder, so the folder cannot be created. Unlike
  // removed permissions, this also fails for a privileged user.
  std::ofstream(dir / "blocker") << "a file where the folder should be";
  Preferences prefs(dir / "blocker" / "preferences.json");
  prefs.SetInt("a", 1);
  const LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("Error: Preferences not saved: " + (dir / "blocker" / "preferences.json").string()));
  // A failed save loses nothing in memory; the caller can still read the value.
  EXPECT_EQ(prefs.GetInt("a"), 1);
}

// The base fixture is not parameterized, so the parameter comes from the WithParamInterface mixin.
class CorruptPreferencesTest : public PreferencesTest, public testing::WithParamInterface<std::string> {};

TEST_P(CorruptPreferencesTest, IsMovedAsideLoggedAndReadAsEmpty) {
  WriteRaw(GetParam());
  const LogCapture log;
  Preferences prefs(file);
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(log.Contains("Preferences corrupt")) << testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Contains(file.string() + ".corrupt"));
  // The file was moved, not copied, and opening the store did not write a new one in its place.
  EXPECT_EQ(FilesInFolder(), std::set<std::string>{"preferences.json.corrupt"});
  // The bytes are kept unchanged, so the old content can still be examined or recovered by hand.
  EXPECT_EQ(ReadTextFile(dir / "preferences.json.corrupt"), GetParam());

  // The store stays usable after the move: the next save starts a new file under the original
  // name.
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file).GetInt("a"), 1);
}

// Being valid JSON is not enough, since an array and a bare string are rejected as well. In the
// row that breaks off, "a" comes before the break, yet the test expects it to be absent, so
// nothing is salvaged from a partly readable file.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptPreferencesTest,
                         testing::Values(std::string(R"({"a": 1, "b": )"), std::string("[1, 2]"), std::string(""),
                                         std::string("\"text\"")));

}  // namespace
}  // namespace engine
