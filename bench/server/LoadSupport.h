#pragma once
// What the server's load runs share: percentiles of the latencies and a throwaway folder.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// A fresh folder for the SQLite file, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(std::string_view name = "heartline-server-bench")
      : _path(std::filesystem::temp_directory_path() / fmt::format("{}-{}", name, std::random_device{}())) {
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() { std::filesystem::remove_all(_path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};
