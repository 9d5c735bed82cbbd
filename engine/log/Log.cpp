/*
 * Each logging call builds its final text and hands it to Write, which prints it through the
 * spdlog console logger, counts it if it is an error, and then stores it in the LogRing. Logger,
 * ring and counter live in one process-wide Sinks, built on first use. Level and file changes
 * touch the logger alone, while Lines, Contains, NextIndex and LogCapture read the ring.
 */
#include "engine/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <memory>

namespace engine {
namespace {

constexpr const char* ConsolePattern = "[%H:%M:%S.%e] [%l] %v";

struct Sinks {
  Sinks() : console("heartline", std::make_shared<spdlog::sinks::stderr_sink_mt>()), ring(Log::RingCapacity) {
    console.set_pattern(ConsolePattern);
    // Lets every LogLevel through until SetConsoleLevel raises the threshold.
    console.set_level(spdlog::level::trace);
  }

  spdlog::logger console;
  LogRing ring;
  std::atomic<std::uint64_t> errors{0};
};

// Never destroyed, so code running during exit (destructors of other statics) can still log.
Sinks& TheSinks() {
  static Sinks* sinks = new Sinks;
  return *sinks;
}

spdlog::level::level_enum ConsoleLevel(LogLevel level) {
  // Indexed by the enum's value, so the order must follow LogLevel: Warning is 1 and picks warn.
  static constexpr spdlog::level::level_enum levels[] = {spdlog::level::info, spdlog::level::warn,
                                                         spdlog::level::err};
  return levels[static_cast<int>(level)];
}

void Write(LogLevel level, std::string text) {
  Sinks& sinks = TheSinks();
  // Passed as a plain string, never as a format string: braces in texts are not placeholders.
  sinks.console.log(ConsoleLevel(level), spdlog::string_view_t(text));
  if (level == LogLevel::Error) ++sinks.errors;
  // Comes last because it moves text away, while the console call above only views it.
  sinks.ring.Append(level, std::move(text));
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, std::string(text)); }

void Log::Warning(std::string_view text) { Write(LogLevel::Warning, std::string(text)); }

void Log::Error(std::string_view text) { Write(LogLevel::Error, "Error: " + std::string(text)); }

void Log::Exception(std::string_view message, std::string_view stackTrace) {
  std::string text = "Exception: " + std::string(message);
  if (!stackTrace.empty()) text += ".\r\nStack trace: " + std::string(stackTrace);
  Write(LogLevel::Error, std::move(text));
}

void Log::SetConsoleLevel(LogLevel level) { TheSinks().console.set_level(ConsoleLevel(level)); }

void Log::SetConsoleFile(const std::filesystem::path& file) {
  spdlog::logger& console = TheSinks().console;
  if (file.empty()) {
    console.sinks() = {std::make_shared<spdlog::sinks::stderr_sink_mt>()};
  } else {
    console.sinks() = {std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string())};
  }
  // The format belongs to the sinks, not the logger, so without this the new sink would print in
  // spdlog's default format.
  console.set_pattern(ConsolePattern);
  // The process may end without the log being closed: a line is in the file once it is logged.
  console.flush_on(file.empty() ? spdlog::level::off : spdlog::level::trace);
}

std::uint64_t Log::ErrorCount() { return TheSinks().errors; }

std::vector<LogLine> Log::Lines(std::uint64_t since) { return TheSinks().ring.Lines(since); }

bool Log::Contains(std::string_view text, std::uint64_t since) { return TheSinks().ring.Contains(text, since); }

std::uint64_t Log::NextIndex() { return TheSinks().ring.NextIndex(); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  // Lines returns copies, so moving the texts out leaves the ring intact.
  for (LogLine& line : Log::Lines(_since)) texts.push_back(std::move(line.text));
  return texts;
}

}  // namespace engine
