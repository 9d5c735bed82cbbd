/*
 * Checks a log buffer of fixed capacity whose lines keep their index for good. Dropping old lines
 * does not renumber the rest, so a reader can remember an index and ask for what came later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogRing.h"

namespace engine {
namespace {

std::vector<std::uint64_t> Indices(const std::vector<LogLine>& lines) {
  std::vector<std::uint64_t> indices;
  for (const LogLine& line : lines) indices.push_back(line.index);
  return indices;
}

TEST(LogRingTest, KeepsTheLastLinesWithMonotonicIndices) {
  LogRing ring(3);
  // Five lines go into a ring of three: indices 0 and 1 are dropped, and 2, 3 and 4 stay.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ring.Append(LogLevel::Info, "line " + std::to_string(i)), std::uint64_t(i));
  EXPECT_EQ(ring.NextIndex(), 5u);
  EXPECT_EQ(Indices(ring.Lines()), (std::vector<std::uint64_t>{2, 3, 4}));
  EXPECT_EQ(ring.Lines()[0].text, "line 2");
  // The starting index is inclusive.
  EXPECT_EQ(Indices(ring.Lines(3)), (std::vector<std::uint64_t>{3, 4}));
  // 5 is the next index, not yet used, so a reader that is up to date gets an empty list and not
  // an error.
  EXPECT_TRUE(ring.Lines(5).empty());
  EXPECT_TRUE(ring.Lines(100).empty());
}

TEST(LogRingTest, ContainsLooksOnlyAtRetainedLinesFromSince) {
  LogRing ring(2);
  ring.Append(LogLevel::Info, "dropped");
  ring.Append(LogLevel::Warning, "Время не получено.");
  ring.Append(LogLevel::Error, "Error: late");
  EXPECT_FALSE(ring.Contains("dropped"));
  EXPECT_TRUE(ring.Contains("не получено"));
  // The warning has index 1, so a search from 2 passes over it although the ring still holds it.
  EXPECT_FALSE(ring.Contains("не получено", 2));
  EXPECT_TRUE(ring.Contains("late", 2));
}

}  // namespace
}  // namespace engine
