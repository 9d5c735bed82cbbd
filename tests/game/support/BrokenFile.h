#pragma once
// The cases of a strict reader's tests: a shipped file broken by a JSON Patch, and the parts of
// the error that must name what is wrong.
//
//   class BrokenDailyRewardSettingsTest : public testing::TestWithParam<BrokenFile> {};
//   ... ExpectDataError([&] { DailyRewardSettingsReader::Read(file); }, file, GetParam().expected);
//   BrokenFile{"NoDays", ReplacePatch("/dailyRewardsDatas", "[]"), {"at least one"}}

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct BrokenFile {
  std::string name;
  std::string patch;                  // a JSON Patch applied to the shipped file
  std::vector<std::string> expected;  // parts of the error message after the file's name
};

inline void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.name; }

// A JSON Patch that replaces the value at `path` with the JSON `value`.
std::string ReplacePatch(const std::string& path, const std::string& value);

// `read` must throw engine::DataError naming `file` and every one of `parts`.
void ExpectDataError(const std::function<void()>& read, const std::filesystem::path& file,
                     const std::vector<std::string>& parts);
