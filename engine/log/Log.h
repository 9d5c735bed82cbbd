#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogRing.h"

namespace engine {

// The developer log: every line goes to stderr and to a ring of recent lines that the automation
// driver reads. Texts are UTF-8 and pass through untouched.
class Log {
 public:
  static constexpr std::size_t RingCapacity = 10'000;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);  // "Error: " + text
  // "Exception: " + message, then ".\r\nStack trace: " + stackTrace when there is one.
  static void Exception(std::string_view message, std::string_view stackTrace = {});

  // Lines below `level` stay off stderr from now on (the ring still keeps them): a simulation of
  // many players keeps only warnings and errors. Info by default.
  static void SetConsoleLevel(LogLevel level);
  // From now on the console's lines go to the end of `file` instead of stderr, each written out at
  // once (a simulation of many players keeps them beside its results); an empty path: stderr again.
  // Throws std::runtime_error when the file cannot be opened.
  static void SetConsoleFile(const std::filesystem::path& file);
  // Errors and exceptions logged so far in this process, whether or not the ring still holds them.
  static std::uint64_t ErrorCount();

  static std::vector<LogLine> Lines(std::uint64_t since = 0);
  static bool Contains(std::string_view text, std::uint64_t since = 0);
  static std::uint64_t NextIndex();
};

// Sees only the lines logged after it was created: the hook tests use to check what was logged.
class LogCapture {
 public:
  LogCapture() : _since(Log::NextIndex()) {}

  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const { return Log::Contains(text, _since); }

 private:
  std::uint64_t _since;
};

}  // namespace engine
