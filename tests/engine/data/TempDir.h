/*
 * Owns a temporary folder for as long as the object lives; the process id and a counter shared by
 * all instances keep the paths of parallel processes and of several folders in one process apart.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter = 0;
    _path = std::filesystem::temp_directory_path() /
            ("heartline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier run that died may have left a folder of the same name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  // A copy would delete the same folder a second time, while the original may still be using it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace engine
