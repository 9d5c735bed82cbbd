#pragma once
// The SQLite store: one file, in WAL mode with synchronous=FULL, so a call that returned has
// reached the disk and survives a crash.
//
// One connection serves every request thread, one call at a time behind a mutex: SQLite writes
// one transaction at a time anyway, and the embedded server's load is one player. Saves that
// arrive while another commits wait and then go together in one transaction, so many players
// share one sync to disk; each returns once its own transaction committed, and a save that fails
// fails alone. Several server processes may share the file; they wait for each other through the
// busy timeout.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "server/store/Store.h"

struct sqlite3;

namespace server {

class SqliteStore final : public Store {
 public:
  // Creates the file, and its folder, when missing. Throws StoreError naming the file when it
  // cannot be opened, is read-only, or fails SQLite's quick check (a damaged file).
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void Migrate() override;
  std::optional<Device> FindDevice(const std::string& deviceId) override;
  bool AddDevice(const Device& device) override;
  void AddCredential(CredentialKind kind, const std::string& hash, const std::string& userId,
                     UnixSeconds expiresAt) override;
  std::optional<Credential> FindCredential(CredentialKind kind, const std::string& hash, UnixSeconds now) override;
  std::int64_t DeleteExpiredCredentials(UnixSeconds now, std::int64_t limit) override;
  std::optional<std::string> LoadSave(const std::string& userId) override;
  void StoreSave(const std::string& userId, const std::string& state, UnixSeconds now) override;
  void AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) override;
  std::int64_t CountAnalyticsEvents() override;
  std::int64_t DeleteAnalyticsEventsBefore(UnixSeconds cutoff, std::int64_t limit) override;
  std::vector<StoredAnalyticsEvent> ReadAnalyticsEvents(std::int64_t afterId, std::int64_t limit) override;
  std::vector<QueryRow> Query(std::string_view sql, const std::vector<QueryValue>& values) override;

 private:
  struct QueuedSave;
  void CommitGroup(const std::vector<QueuedSave*>& group);

  std::mutex _mutex;  // the connection's
  sqlite3* _db = nullptr;
  std::mutex _queueMutex;  // the saves waiting for a commit
  std::condition_variable _groupDone;
  std::vector<QueuedSave*> _queued;
  bool _committing = false;
};

}  // namespace server
