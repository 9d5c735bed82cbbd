#pragma once
// The player's newest record as this device knows it, kept in the data folder beside the device
// preferences: one JSON file {"user_id": "...", "state": "<the record's JSON text>",
// "acknowledged": true|false}.
//
// It keeps what the server has not acknowledged yet (uploads that failed, a quit before the
// upload came back) for the next start to upload, and it keeps the acknowledged record too, so
// that a server that answers "no save" for this player does not start them over. It belongs to
// one player: another player's record is never handed out.
//
// Files are replaced atomically and readable by their owner only. Failures are logged, never
// thrown: a broken file is moved aside as "<name>.corrupt" and reads as none.
//
// A write syncs to the disk, which can take longer than a frame: records are written on a thread
// of their own, the newest replacing one still waiting. Copies share that writer; the last one
// gone waits until the newest record is on disk.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/core/UserStorage.h"

struct LocalRecord {
  UserStorage record;
  bool acknowledged = false;  // the server answered an upload of exactly this record
};

class LocalSave {
 public:
  static constexpr const char* FileName = "UserStorage.json";

  // No file: nothing is kept (a run without a data folder).
  LocalSave() = default;
  explicit LocalSave(std::filesystem::path file);

  // The record kept for `userId`, the newest written (waiting for a write still going on); none
  // when nothing is kept, the record is another player's or the file is broken.
  std::optional<LocalRecord> Read(std::string_view userId) const;
  // Keeps `stateText` (a record's JSON text) as `userId`'s newest record; returns before it is on
  // disk.
  void Write(std::string_view userId, std::string_view stateText, bool acknowledged) const;
  // Returns once the newest record written is on disk (or its failure logged).
  void Wait() const;

 private:
  class Writer;

  void MoveAside(const std::string& reason) const;

  std::filesystem::path _file;
  std::shared_ptr<Writer> _writer;  // none without a file
};
