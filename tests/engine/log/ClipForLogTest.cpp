/*
 * Checks that text is cut to a limit for logging, with its full length appended when something was
 * cut.
 */
#include "engine/log/ClipForLog.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(ClipForLogTest, KeepsShortTextAndCutsLongTextSayingItsLength) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string logged;
  };
  // The limit is inclusive and counts characters, not bytes: "ошибка" is 6 characters in 12 bytes
  // and keeps its first 3.
  for (const Case& c : {Case{"", 4, ""}, Case{"abcd", 4, "abcd"}, Case{"abcde", 4, "abcd…(5 characters)"},
                        // Cut between characters, never inside one.
                        Case{"ошибка", 3, "оши…(6 characters)"}}) {
    EXPECT_EQ(ClipForLog(c.text, c.limit), c.logged) << c.text;
  }
}

TEST(ClipForLogTest, AHugeBodyBecomesAShortLine) {
  // 20 << 20 is 20,971,520, the length expected in the text below.
  const std::string body(20 << 20, 'x');
  const std::string logged = ClipForLog(body);
  EXPECT_EQ(logged, std::string(LoggedTextLimit, 'x') + "…(20971520 characters)");
}

}  // namespace
}  // namespace engine
