#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "server/store/EventFacts.h"

namespace server {
namespace {

constexpr int BusyTimeoutMs = 5000;
// Events whose facts an older database lacks are filled in this many at a time.
constexpr std::int64_t FillPage = 10'000;

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw StoreError("SQLite, " + std::string(what) + ": " + sqlite3_errmsg(db));
}

void Execute(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, sql);
}

// One prepared statement; values are always bound, never written into the SQL.
class Statement {
  struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
  };

 public:
  Statement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK) {
      Fail(db, "prepare");
    }
  }
  ~Statement() { sqlite3_finalize(_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(_statement, index, value));
    return *this;
  }
  // NULL for none.
  template <class T>
  Statement& Bind(int index, const std::optional<T>& value) {
    if (value) return Bind(index, *value);
    Check(sqlite3_bind_null(_statement, index));
    return *this;
  }

  // True while a row is ready to read.
  bool Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(_db, "step");
  }
  // Runs to the end and resets, failed or not, ready to be bound and run again.
  void Run() {
    const ResetOnExit reset{_statement};
    while (Step()) {
    }
  }

  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
  bool IsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }
  int Columns() const { return sqlite3_column_count(_statement); }

 private:
  void Check(int result) const {
    if (result != SQLITE_OK) Fail(_db, "bind");
  }

  sqlite3* _db;
  sqlite3_stmt* _statement = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without Commit (an exception on the way).
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : _db(db) { Execute(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!_committed) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit() {
    Execute(_db, "COMMIT");
    _committed = true;
  }

 private:
  sqlite3* _db;
  bool _committed = false;
};

// Refuses, before the server listens, a file that would take no save or holds damaged ones.
void Prepare(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) throw StoreError("it is read-only");
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  Statement journal(db, "PRAGMA journal_mode=WAL");
  if (!journal.Step() || journal.Text(0) != "wal") throw StoreError("it cannot use WAL");
  Execute(db, "PRAGMA synchronous=FULL");
  Statement check(db, "PRAGMA quick_check(1)");
  if (std::string result = check.Step() ? check.Text(0) : "no answer"; result != "ok") {
    std::replace(result.begin(), result.end(), '\n', ' ');
    throw StoreError("it fails SQLite's quick check: " + result);
  }
}

constexpr std::string_view UpsertSave =
    "INSERT INTO saves (user_id, state, updated_at) VALUES (?, ?, ?) "
    "ON CONFLICT (user_id) DO UPDATE SET state = excluded.state, updated_at = excluded.updated_at";

std::string_view KindName(CredentialKind kind) {
  return kind == CredentialKind::PlatformSession ? "platform_session" : "game_token";
}

bool HasColumn(sqlite3* db, std::string_view table, std::string_view column) {
  Statement columns(db, "SELECT name FROM pragma_table_info(?)");
  columns.Bind(1, table);
  while (columns.Step()) {
    if (columns.Text(0) == column) return true;
  }
  return false;
}

// The events' facts: the columns added to a database made before they were kept, and filled in for
// the events that have none (stored before, or by an older server since).
void AddEventFacts(sqlite3* db) {
  if (!HasColumn(db, "analytics_events", "day")) {
    Execute(db,
            "ALTER TABLE analytics_events ADD COLUMN day INTEGER;"
            "ALTER TABLE analytics_events ADD COLUMN amount INTEGER;"
            "ALTER TABLE analytics_events ADD COLUMN item TEXT;");
  }
  Statement fill(db, "UPDATE analytics_events SET day = ?, amount = ?, item = ? WHERE id = ?");
  for (std::int64_t filled = FillPage; filled == FillPage;) {
    Statement read(db,
                   "SELECT id, event_type, event_json, received_at FROM analytics_events WHERE day IS NULL"
                   " ORDER BY id LIMIT ?");
    read.Bind(1, FillPage);
    std::vector<std::pair<std::int64_t, EventFacts>> page;
    while (read.Step()) {
      page.emplace_back(read.Int(0), ReadEventFacts(read.Text(1), read.Text(2), read.Int(3)));
    }
    for (const auto& [id, facts] : page) fill.Bind(1, facts.day).Bind(2, facts.amount).Bind(3, facts.item).Bind(4, id).Run();
    filled = static_cast<std::int64_t>(page.size());
  }
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
  if (file.empty()) throw StoreError("SQLite: no database file given");
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw StoreError("SQLite: cannot create the folder of " + file.string() + ": " + error.message());
  if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string reason = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw StoreError("SQLite: cannot open " + file.string() + ": " + reason);
  }
  try {
    Prepare(_db);
  } catch (const StoreError& error) {
    sqlite3_close(_db);
    throw StoreError("SQLite: cannot use " + file.string() + ": " + error.what());
  } catch (...) {
    sqlite3_close(_db);
    throw;
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(_db); }

void SqliteStore::Migrate() {
  std::lock_guard lock(_mutex);
  Transaction transaction(_db);
  Execute(_db,
          "CREATE TABLE IF NOT EXISTS devices ("
          "  device_id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, user_id TEXT NOT NULL UNIQUE);"
          "CREATE TABLE IF NOT EXISTS credentials ("
          "  hash TEXT PRIMARY KEY, kind TEXT NOT NULL, user_id TEXT NOT NULL, expires_at INTEGER NOT NULL);"
          "CREATE TABLE IF NOT EXISTS saves ("
          "  user_id TEXT PRIMARY KEY, state TEXT NOT NULL, updated_at INTEGER NOT NULL);"
          "CREATE TABLE IF NOT EXISTS analytics_events ("
          "  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, event_type TEXT NOT NULL,"
          "  event_json TEXT NOT NULL, received_at INTEGER NOT NULL);"
          // For the purges.
          "CREATE INDEX IF NOT EXISTS credentials_expires_at ON credentials (expires_at);"
          "CREATE INDEX IF NOT EXISTS analytics_events_received_at ON analytics_events (received_at);");
  AddEventFacts(_db);
  // For the dashboard: the stored days, each player's days, and each kind of event by day with what
  // is summed.
  Execute(_db,
          "CREATE INDEX IF NOT EXISTS analytics_events_day ON analytics_events (day);"
          "CREATE INDEX IF NOT EXISTS analytics_events_player_day ON analytics_events (user_id, day);"
          "CREATE INDEX IF NOT EXISTS analytics_events_kind_day ON analytics_events (event_type, day, item, amount);");
  transaction.Commit();
}

std::optional<Device> SqliteStore::FindDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement find(_db, "SELECT secret_hash, user_id FROM devices WHERE device_id = ?");
  if (!find.Bind(1, deviceId).Step()) return std::nullopt;
  return Device{deviceId, find.Text(0), find.Text(1)};
}

bool SqliteStore::AddDevice(const Device& device) {
  std::lock_guard lock(_mutex);
  Statement add(_db,
                "INSERT INTO devices (device_id, secret_hash, user_id) VALUES (?, ?, ?) "
                "ON CONFLICT (device_id) DO NOTHING");
  add.Bind(1, device.deviceId).Bind(2, device.secretHash).Bind(3, device.userId).Run();
  return sqlite3_changes(_db) == 1;
}

void SqliteStore::AddCredential(CredentialKind kind, const std::string& hash, const std::string& userId,
                                UnixSeconds expiresAt) {
  std::lock_guard lock(_mutex);
  Statement add(_db, "INSERT INTO credentials (hash, kind, user_id, expires_at) VALUES (?, ?, ?, ?)");
  add.Bind(1, hash).Bind(2, KindName(kind)).Bind(3, userId).Bind(4, expiresAt).Run();
}

std::optional<Credential> SqliteStore::FindCredential(CredentialKind kind, const std::string& hash, UnixSeconds now) {
  std::lock_guard lock(_mutex);
  Statement find(_db, "SELECT user_id, expires_at FROM credentials WHERE hash = ? AND kind = ? AND expires_at > ?");
  if (!find.Bind(1, hash).Bind(2, KindName(kind)).Bind(3, now).Step()) return std::nullopt;
  return Credential{find.Text(0), find.Int(1)};
}

std::int64_t SqliteStore::DeleteExpiredCredentials(UnixSeconds now, std::int64_t limit) {
  std::lock_guard lock(_mutex);
  Statement purge(_db,
                  "DELETE FROM credentials WHERE hash IN"
                  " (SELECT hash FROM credentials WHERE expires_at <= ? LIMIT ?)");
  purge.Bind(1, now).Bind(2, limit).Run();
  return sqlite3_changes(_db);
}

std::optional<std::string> SqliteStore::LoadSave(const std::string& userId) {
  std::lock_guard lock(_mutex);
  Statement load(_db, "SELECT state FROM saves WHERE user_id = ?");
  if (!load.Bind(1, userId).Step()) return std::nullopt;
  return load.Text(0);
}

struct SqliteStore::QueuedSave {
  const std::string& userId;
  const std::string& state;
  UnixSeconds now;
  std::exception_ptr error{};  // set by the thread that commits the group
  bool done = false;           // under _queueMutex
};

// The first save to find no commit under way commits every save queued by then, its own
// included; the others wait for their group's end, or to commit the next group.
void SqliteStore::StoreSave(const std::string& userId, const std::string& state, UnixSeconds now) {
  QueuedSave save{userId, state, now};
  std::unique_lock lock(_queueMutex);
  _queued.push_back(&save);
  _groupDone.wait(lock, [&] { return save.done || !_committing; });
  if (!save.done) {
    _committing = true;
    const std::vector<QueuedSave*> group = std::exchange(_queued, {});
    lock.unlock();
    CommitGroup(group);
    lock.lock();
    for (QueuedSave* member : group) member->done = true;
    _committing = false;
    _groupDone.notify_all();
  }
  if (save.error) std::rethrow_exception(save.error);
}

// A failed statement undoes only itself and its save fails alone, unless SQLite had to roll the
// whole transaction back: then every save of the group fails, as none of them was stored.
void SqliteStore::CommitGroup(const std::vector<QueuedSave*>& group) {
  try {
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    Statement store(_db, UpsertSave);
    for (QueuedSave* save : group) {
      try {
        store.Bind(1, save->userId).Bind(2, save->state).Bind(3, save->now).Run();
      } catch (const StoreError&) {
        if (sqlite3_get_autocommit(_db) != 0) throw;
        save->error = std::current_exception();
      }
    }
    transaction.Commit();
  } catch (...) {
    for (QueuedSave* save : group) save->error = std::current_exception();
  }
}

void SqliteStore::AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) {
  std::lock_guard lock(_mutex);
  Transaction transaction(_db);
  Statement add(_db,
                "INSERT INTO analytics_events (user_id, event_type, event_json, received_at, day, amount, item)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (const AnalyticsEvent& event : events) {
    const EventFacts facts = ReadEventFacts(event.eventType, event.eventJson, event.receivedAt);
    add.Bind(1, event.userId).Bind(2, event.eventType).Bind(3, event.eventJson).Bind(4, event.receivedAt);
    add.Bind(5, facts.day).Bind(6, facts.amount).Bind(7, facts.item).Run();
  }
  transaction.Commit();
}

std::int64_t SqliteStore::CountAnalyticsEvents() {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM analytics_events");
  count.Step();
  return count.Int(0);
}

std::int64_t SqliteStore::DeleteAnalyticsEventsBefore(UnixSeconds cutoff, std::int64_t limit) {
  std::lock_guard lock(_mutex);
  Statement purge(_db,
                  "DELETE FROM analytics_events WHERE id IN"
                  " (SELECT id FROM analytics_events WHERE received_at < ? LIMIT ?)");
  purge.Bind(1, cutoff).Bind(2, limit).Run();
  return sqlite3_changes(_db);
}

std::vector<StoredAnalyticsEvent> SqliteStore::ReadAnalyticsEvents(std::int64_t afterId, std::int64_t limit) {
  std::lock_guard lock(_mutex);
  Statement read(_db,
                 "SELECT id, user_id, event_type, event_json, received_at FROM analytics_events"
                 " WHERE id > ? ORDER BY id LIMIT ?");
  read.Bind(1, afterId).Bind(2, limit);
  std::vector<StoredAnalyticsEvent> events;
  while (read.Step()) {
    events.push_back({read.Int(0), {read.Text(1), read.Text(2), read.Text(3), read.Int(4)}});
  }
  return events;
}

std::vector<QueryRow> SqliteStore::Query(std::string_view sql, const std::vector<QueryValue>& values) {
  std::lock_guard lock(_mutex);
  Statement query(_db, sql);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::visit([&](const auto& value) { query.Bind(static_cast<int>(i) + 1, value); }, values[i]);
  }
  std::vector<QueryRow> rows;
  while (query.Step()) {
    QueryRow& row = rows.emplace_back();
    for (int column = 0; column < query.Columns(); ++column) {
      row.push_back(query.IsNull(column) ? std::nullopt : std::optional(query.Text(column)));
    }
  }
  return rows;
}

}  // namespace server
