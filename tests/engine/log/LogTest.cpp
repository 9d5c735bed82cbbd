/*
 * Tests the process-wide log: the texts it stores, reading from a given index, sending the console
 * to a file, and counting errors. Because its state is shared by every test in the process, each
 * test first notes the current index or error count, or opens a capture, and judges only what
 * comes after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

TEST(LogTest, WritesTheConventionalTexts) {
  struct Case {
    std::function<void()> write;
    LogLevel level;
    std::string text;
  };
  // The level shapes the stored text: errors gain the prefix "Error: ", while info lines and
  // warnings stay as given. An exception with a stack trace gets a period, a CRLF line break and
  // the trace; without one, nothing follows the message. The row with braces and a percent sign
  // shows that messages are not treated as format strings.
  for (const Case& c : std::vector<Case>{
           {[] { Log::Info("Текущее время: 01.02.2024 00:00:00"); }, LogLevel::Info,
            "Текущее время: 01.02.2024 00:00:00"},
           {[] { Log::Warning("Время не получено."); }, LogLevel::Warning, "Время не получено."},
           {[] { Log::Error("GameHandshake Exception"); }, LogLevel::Error, "Error: GameHandshake Exception"},
           {[] { Log::Exception("boom", "at A()\nat B()"); }, LogLevel::Error,
            "Exception: boom.\r\nStack trace: at A()\nat B()"},
           {[] { Log::Exception("boom"); }, LogLevel::Error, "Exception: boom"},
           {[] { Log::Info("{0} {} %s"); }, LogLevel::Info, "{0} {} %s"},
       }) {
    const std::uint64_t since = Log::NextIndex();
    c.write();
    const std::vector<LogLine> lines = Log::Lines(since);
    // One call makes exactly one line, even when its text contains line breaks.
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].index, since);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_EQ(lines[0].text, c.text);
  }
}

TEST(LogTest, CaptureAndSinceSeeOnlyLaterLines) {
  Log::Info("before the capture");
  // A capture starts at the moment it is constructed, so the line logged above stays out of it.
  const LogCapture capture;
  const std::uint64_t first = Log::NextIndex();
  Log::Info("first");
  Log::Warning("second");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(capture.Contains("before the capture"));
  EXPECT_TRUE(capture.Contains("seco"));
  // The second line has index first + 1, and a search includes the index it starts from.
  EXPECT_TRUE(Log::Contains("second", first + 1));
  EXPECT_FALSE(Log::Contains("first", first + 1));
  EXPECT_EQ(Log::NextIndex(), first + 2);
}

TEST(LogTest, TheConsoleCanGoToAFileAndBack) {
  const TempDir dir;
  const std::uint64_t since = Log::NextIndex();
  Log::SetConsoleFile(dir / "game.log");
  Log::Warning("into the file");
  // Each line is in the file as soon as it is logged.
  EXPECT_NE(ReadTextFile(dir / "game.log").find("[warning] into the file\n"), std::string::npos);
  // An empty path returns the console to stderr. This also has to happen for the sake of later
  // tests, since the setting is global and the folder is removed when this test ends.
  Log::SetConsoleFile({});
  Log::Warning("back on stderr");
  EXPECT_EQ(ReadTextFile(dir / "game.log").find("back on stderr"), std::string::npos);
  // The ring keeps every line wherever the console goes.
  EXPECT_TRUE(Log::Contains("into the file", since));
  EXPECT_TRUE(Log::Contains("back on stderr", since));
}

// Errors count whatever the console shows, and only errors do: a simulation that keeps info lines
// off the console still sees how many went wrong.
TEST(LogTest, CountsErrorsAndExceptionsWhateverTheConsoleKeeps) {
  Log::SetConsoleLevel(LogLevel::Error);
  // The counter runs for the whole process, so only the difference is meaningful.
  const std::uint64_t before = Log::ErrorCount();
  Log::Info("an info line");
  Log::Warning("a warning");
  Log::Error("an error");
  Log::Exception("an exception");
  // Set before the checks so that the narrower level does not carry over into later tests.
  Log::SetConsoleLevel(LogLevel::Info);
  EXPECT_EQ(Log::ErrorCount() - before, 2u);
  EXPECT_TRUE(Log::Contains("an info line")) << "the ring keeps every line";
}

}  // namespace
}  // namespace engine
