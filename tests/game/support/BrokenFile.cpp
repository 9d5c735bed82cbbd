/*
 * Builds one-step JSON Patches and checks that a read fails with a DataError naming the file and
 * the expected parts.
 */
#include "tests/game/support/BrokenFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/DataError.h"

std::string ReplacePatch(const std::string& path, const std::string& value) {
  // `value` goes in as raw JSON, so a string needs its own quotes: "[]" ends the patch with
  // `"value": []}]`.
  return R"([{"op": "replace", "path": ")" + path + R"(", "value": )" + value + "}]";
}

void ExpectDataError(const std::function<void()>& read, const std::filesystem::path& file,
                     const std::vector<std::string>& parts) {
  try {
    read();
    ADD_FAILURE() << "read a broken " << file;
  } catch (const engine::DataError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr(file.string()));
    for (const std::string& part : parts) EXPECT_THAT(error.what(), testing::HasSubstr(part));
  }
}
