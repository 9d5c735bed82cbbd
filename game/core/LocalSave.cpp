/*
 * Keeps the player's latest record in one JSON file through a background writer that holds at most
 * one waiting content. Write serialises the record and hands it to the Writer; Read first waits
 * for the writer to go idle, then parses the file and checks its owner. The writer's thread and
 * its callers share `_waiting` and `_writing` under one mutex, with one condition variable
 * signalling both new content and a finished write.
 */
#include "game/core/LocalSave.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <system_error>
#include <thread>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "game/core/UserStorageJson.h"

// Writes the file's newest content on its own thread, one write at a time; a content put while
// another waits replaces it. Ends once what waits is written.
class LocalSave::Writer {
 public:
  explicit Writer(std::filesystem::path file) : _file(std::move(file)) {}

  void Put(std::string content) {
    {
      const std::lock_guard lock(_mutex);
      _waiting = std::move(content);
    }
    // Wait callers and the writer thread sleep on the same variable, so waking just one could miss
    // the thread.
    _changed.notify_all();
  }

  void Wait() {
    std::unique_lock lock(_mutex);
    // Both are needed: `_waiting` is already empty while its content is being written.
    _changed.wait(lock, [this] { return !_waiting && !_writing; });
  }

 private:
  void Run(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    // A stop still lets the waiting content through: the predicate is checked first.
    while (_changed.wait(lock, stop, [this] { return _waiting.has_value(); })) {
      const std::string content = std::move(*_waiting);
      _waiting.reset();
      _writing = true;
      // Unlocked during the disk write so Put need not wait for it; if B and C are put while A is
      // being written, only C follows.
      lock.unlock();
      WriteNow(content);
      lock.lock();
      _writing = false;
      _changed.notify_all();
    }
  }

  void WriteNow(const std::string& content) const {
    try {
      engine::WriteFileAtomically(_file, content);
    } catch (const engine::DataError& e) {
      engine::Log::Error(std::string("The record was not kept on this device: ") + e.what());
    }
  }

  const std::filesystem::path _file;
  std::mutex _mutex;
  std::condition_variable_any _changed;  // content put, or a write done
  std::optional<std::string> _waiting;
  bool _writing = false;
  std::jthread _thread{[this](std::stop_token stop) { Run(stop); }};  // last: stops and joins first
};

LocalSave::LocalSave(std::filesystem::path file)
    : _file(std::move(file)), _writer(_file.empty() ? nullptr : std::make_shared<Writer>(_file)) {}

std::optional<LocalRecord> LocalSave::Read(std::string_view userId) const {
  Wait();
  std::error_code error;
  // The error_code overload does not throw; a failed check reads as no file.
  if (_file.empty() || userId.empty() || !std::filesystem::exists(_file, error)) return std::nullopt;
  std::string owner;
  LocalRecord kept;
  try {
    const nlohmann::json file = engine::ParseJson(engine::ReadTextFile(_file), _file.string());
    if (!file.is_object()) throw engine::DataError("not a JSON object");
    owner = file.at("user_id").get<std::string>();
    kept.record = UserStorageFromJsonText(file.at("state").get<std::string>());
    kept.acknowledged = file.at("acknowledged").get<bool>();
  } catch (const std::exception& e) {
    // Missing members and wrong types end here too, since the JSON library's exceptions derive
    // from std::exception.
    MoveAside(e.what());
    return std::nullopt;
  }
  // The file stays in place until the next Write replaces it, whichever player that is for.
  if (owner != userId) {
    engine::Log::Info("The record kept on this device is another player's: not used");
    return std::nullopt;
  }
  return kept;
}

void LocalSave::Write(std::string_view userId, std::string_view stateText, bool acknowledged) const {
  if (!_writer) return;
  const nlohmann::json file = {{"user_id", userId}, {"state", stateText}, {"acknowledged", acknowledged}};
  // Invalid UTF-8 becomes a replacement character; the default handler would throw here.
  _writer->Put(file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalSave::Wait() const {
  if (_writer) _writer->Wait();
}

void LocalSave::MoveAside(const std::string& reason) const {
  try {
    const std::filesystem::path aside = engine::MoveAsideCorrupt(_file);
    engine::Log::Warning("The record kept on this device is unreadable (" + reason + "); moved aside to " +
                         aside.string());
  } catch (const engine::DataError& e) {
    engine::Log::Error("The record kept on this device is unreadable (" + reason + ") and " + e.what());
  }
}
