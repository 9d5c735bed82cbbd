#include "server/store/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "server/store/EventFacts.h"

namespace server {
namespace {

// Enough for one process's request threads: commits of concurrent connections share one WAL
// flush, and several processes stay well inside PostgreSQL's default of 100 connections.
constexpr std::size_t MaxConnections = 16;
// pg_advisory_xact_lock key that makes concurrent Migrate calls, from any process, take turns.
constexpr std::int64_t MigrationLockKey = 0x4865'6172'746c'696e;
constexpr std::size_t MaxIdentifierLength = 63;
constexpr std::string_view Masked = "***";

// Oids of PostgreSQL's built-in types (fixed in its catalogue).
constexpr Oid Int8Oid = 20;
constexpr Oid TextOid = 25;

constexpr const char* TableStatements[] = {
    "CREATE TABLE IF NOT EXISTS devices ("
    " device_id text PRIMARY KEY,"
    " secret_hash text NOT NULL,"
    " user_id text NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS credentials ("
    " hash text PRIMARY KEY,"
    " kind text NOT NULL,"
    " user_id text NOT NULL,"
    " expires_at bigint NOT NULL)",
    "CREATE TABLE IF NOT EXISTS saves ("
    " user_id text PRIMARY KEY,"
    " state text NOT NULL,"
    " updated_at bigint NOT NULL)",
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " user_id text NOT NULL,"
    " event_type text NOT NULL,"
    " event_json text NOT NULL,"
    " received_at bigint NOT NULL)",
    // For the purges.
    "CREATE INDEX IF NOT EXISTS credentials_expires_at ON credentials (expires_at)",
    "CREATE INDEX IF NOT EXISTS analytics_events_received_at ON analytics_events (received_at)",
};

// The events' facts (store/EventFacts.h); a database made before they were kept gets them here.
constexpr const char* FactColumnStatements[] = {
    "ALTER TABLE analytics_events ADD COLUMN IF NOT EXISTS day bigint",
    "ALTER TABLE analytics_events ADD COLUMN IF NOT EXISTS amount bigint",
    "ALTER TABLE analytics_events ADD COLUMN IF NOT EXISTS item text",
};

// For the dashboard: the stored days, each player's days, and each kind of event by day with what is
// summed.
constexpr const char* DashboardIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS analytics_events_day ON analytics_events (day)",
    "CREATE INDEX IF NOT EXISTS analytics_events_player_day ON analytics_events (user_id, day)",
    "CREATE INDEX IF NOT EXISTS analytics_events_kind_day ON analytics_events (event_type, day, item, amount)",
};

// Events whose facts are missing are filled in this many at a time.
constexpr std::int64_t FillPage = 10'000;
// Rows of one INSERT: 7 values each, well inside PostgreSQL's 65535 parameters.
constexpr std::size_t InsertRows = 1000;

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool IsIdentifier(std::string_view name) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isWordCharacter = [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
  };
  return !name.empty() && name.size() <= MaxIdentifierLength && !isDigit(name[0]) &&
         std::all_of(name.begin(), name.end(), isWordCharacter);
}

// What the URI says, split into what libpq gets and what only we read.
struct ConnectionTarget {
  std::string uri;       // for libpq: the URI without "schema"
  std::string schema;    // empty: libpq's own search_path
  std::string shownUri;  // for messages: passwords masked
  std::vector<std::string> passwords;

  // libpq echoes parts of a malformed URI in its messages; a password must not travel with them.
  std::string Scrubbed(std::string message) const {
    for (const std::string& password : passwords) ReplaceAll(message, password, Masked);
    return Trimmed(std::move(message));
  }
};

// "scheme://user:password@host:port/dbname": the password sits between the user's ":" and the
// last "@" of the authority.
void ReadBase(std::string_view base, ConnectionTarget& target) {
  const std::size_t authorityStart = base.find("://") + 3;
  const std::string_view authority = base.substr(authorityStart, base.find('/', authorityStart) - authorityStart);
  const std::size_t at = authority.rfind('@');
  const std::size_t colon = authority.find(':');
  target.uri = base;
  target.shownUri = base;
  if (at != std::string_view::npos && colon < at) {
    target.passwords.emplace_back(authority.substr(colon + 1, at - colon - 1));
    target.shownUri.replace(authorityStart + colon + 1, at - colon - 1, Masked);
  }
}

// "key=value&...": "schema" is ours, the rest goes on to libpq.
void ReadQuery(std::string_view query, ConnectionTarget& target) {
  char separator = '?';
  while (!query.empty()) {
    const std::string_view parameter = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(parameter.size() + 1, query.size()));
    const std::string_view key = parameter.substr(0, parameter.find('='));
    const std::string_view value = parameter.substr(std::min(key.size() + 1, parameter.size()));
    if (parameter.empty()) continue;
    if (key == "schema") {
      if (!IsIdentifier(value)) {
        throw StoreError("PostgreSQL: the schema must be letters, digits and _, at most 63, not starting with a digit");
      }
      target.schema = value;
      continue;
    }
    target.uri.append(1, separator).append(parameter);
    target.shownUri.append(1, separator);
    if (key == "password") {
      target.passwords.emplace_back(value);
      target.shownUri.append("password=").append(Masked);
    } else {
      target.shownUri.append(parameter);
    }
    separator = '&';
  }
}

ConnectionTarget ParseTarget(const std::string& uri) {
  const std::string_view text = uri;
  if (!text.starts_with("postgresql://") && !text.starts_with("postgres://")) {
    throw StoreError("PostgreSQL: the URI must start with postgresql:// or postgres://");
  }
  const std::size_t queryStart = std::min(text.find('?'), text.size());
  ConnectionTarget target;
  ReadBase(text.substr(0, queryStart), target);
  ReadQuery(text.substr(std::min(queryStart + 1, text.size())), target);
  return target;
}

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct ConnDeleter {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};

// One bound parameter. Text goes in binary format, its length explicit, so every byte reaches
// the server as it is (a NUL is refused there instead of silently cutting the text short).
class Param {
 public:
  Param(const std::string& text) : Param(std::string_view(text)) {}
  Param(std::string_view text) : _text(text.data() ? text.data() : ""), _length(text.size()), _type(TextOid) {}
  Param(std::int64_t number) : _number(std::to_string(number)), _type(Int8Oid) {}
  // NULL for none.
  template <class T>
  Param(const std::optional<T>& value) : Param(value ? Param(*value) : Param(T{})) {
    _null = !value;
  }

  Oid Type() const { return _type; }
  const char* Value() const { return _null ? nullptr : _type == TextOid ? _text : _number.c_str(); }
  int Length() const { return static_cast<int>(_length); }
  int Format() const { return _type == TextOid ? 1 : 0; }

 private:
  const char* _text = nullptr;
  std::size_t _length = 0;
  std::string _number;
  Oid _type;
  bool _null = false;
};

std::string ErrorMessage(PGconn* conn, const PGresult* result) {
  const char* message = result ? PQresultErrorMessage(result) : "";
  return "PostgreSQL: " + Trimmed(*message ? message : PQerrorMessage(conn));
}

class Connection {
 public:
  // Defaults go before "dbname", so the URI's own parameters win over them.
  static std::unique_ptr<Connection> Open(const ConnectionTarget& target) {
    const char* keywords[] = {"fallback_application_name", "connect_timeout", "client_encoding", "dbname", nullptr};
    const char* values[] = {"heartline-server", "10", "UTF8", target.uri.c_str(), nullptr};
    std::unique_ptr<PGconn, ConnDeleter> conn(PQconnectdbParams(keywords, values, 1));
    if (!conn) throw StoreError("PostgreSQL: out of memory");
    if (PQstatus(conn.get()) != CONNECTION_OK) {
      throw StoreError("PostgreSQL at " + target.shownUri + ": " + target.Scrubbed(PQerrorMessage(conn.get())));
    }
    // "CREATE ... IF NOT EXISTS" notices would otherwise land on stderr at every start.
    PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);

    auto connection = std::unique_ptr<Connection>(new Connection(std::move(conn)));
    // A save is acknowledged only once durable, whatever the database's default says.
    connection->Exec(
        "SELECT set_config('synchronous_commit', 'on', false) WHERE current_setting('synchronous_commit') = 'off'");
    if (!target.schema.empty()) {
      connection->Exec("SELECT set_config('search_path', $1, false)", {connection->QuoteIdentifier(target.schema)});
    }
    return connection;
  }

  Result Exec(const char* sql, std::initializer_list<Param> params = {}) {
    return Exec(sql, std::vector<Param>(params));
  }

  Result Exec(const char* sql, const std::vector<Param>& params) {
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& param : params) {
      types.push_back(param.Type());
      values.push_back(param.Value());
      lengths.push_back(param.Length());
      formats.push_back(param.Format());
    }
    Result result(PQexecParams(_conn.get(), sql, static_cast<int>(params.size()), types.data(), values.data(),
                               lengths.data(), formats.data(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw StoreError(ErrorMessage(_conn.get(), result.get()));
    }
    return result;
  }

  void TryRollback() noexcept {
    PQclear(PQexecParams(_conn.get(), "ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr, 0));
  }

  std::string QuoteIdentifier(const std::string& name) {
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(PQescapeIdentifier(_conn.get(), name.data(), name.size()),
                                                       &PQfreemem);
    if (!quoted) throw StoreError(ErrorMessage(_conn.get(), nullptr));
    return quoted.get();
  }

  // Fit for another call: connected and outside any transaction.
  bool IsReusable() const {
    return PQstatus(_conn.get()) == CONNECTION_OK && PQtransactionStatus(_conn.get()) == PQTRANS_IDLE;
  }

 private:
  explicit Connection(std::unique_ptr<PGconn, ConnDeleter> conn) : _conn(std::move(conn)) {}

  std::unique_ptr<PGconn, ConnDeleter> _conn;
};

// Rolls back unless committed, so a failed call leaves nothing half done.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : _connection(connection) { _connection.Exec("BEGIN"); }
  ~Transaction() {
    if (!_committed) _connection.TryRollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit() {
    _connection.Exec("COMMIT");
    _committed = true;
  }

 private:
  Connection& _connection;
  bool _committed = false;
};

class ConnectionPool {
 public:
  // Opens the first connection at once: a wrong URI shows at start, not at the first request.
  explicit ConnectionPool(ConnectionTarget target) : _target(std::move(target)) {
    _idle.push_back(Connection::Open(_target));
    _open = 1;
  }

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : _pool(pool), _connection(std::move(connection)) {}
    ~Lease() { _pool.Release(std::move(_connection)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() const { return *_connection; }
    Connection* operator->() const { return _connection.get(); }

   private:
    ConnectionPool& _pool;
    std::unique_ptr<Connection> _connection;
  };

  Lease Acquire() {
    std::unique_lock lock(_mutex);
    _released.wait(lock, [this] { return !_idle.empty() || _open < MaxConnections; });
    if (!_idle.empty()) {
      std::unique_ptr<Connection> connection = std::move(_idle.back());
      _idle.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++_open;
    lock.unlock();  // connecting takes a round trip or more: others may use the idle ones meanwhile
    try {
      return Lease(*this, Connection::Open(_target));
    } catch (...) {
      Release(nullptr);
      throw;
    }
  }

  const ConnectionTarget& Target() const { return _target; }

 private:
  // A broken connection (or one left inside a transaction) is closed; a later call opens another.
  void Release(std::unique_ptr<Connection> connection) {
    if (connection && !connection->IsReusable()) connection.reset();
    {
      std::lock_guard lock(_mutex);
      if (connection) {
        _idle.push_back(std::move(connection));
      } else {
        --_open;
      }
    }
    _released.notify_one();
  }

  const ConnectionTarget _target;
  std::mutex _mutex;
  std::condition_variable _released;
  std::vector<std::unique_ptr<Connection>> _idle;
  std::size_t _open = 0;  // idle and leased
};

std::string Text(const Result& result, int column, int row = 0) {
  return std::string(PQgetvalue(result.get(), row, column), PQgetlength(result.get(), row, column));
}

std::int64_t Integer(const Result& result, int column, int row = 0) {
  const std::string text = Text(result, column, row);
  std::int64_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) {
    throw StoreError("PostgreSQL: not an integer: " + text);
  }
  return value;
}

bool HasRow(const Result& result) { return PQntuples(result.get()) > 0; }

// The rows an INSERT, UPDATE or DELETE changed.
std::int64_t Changed(const Result& result) {
  const std::string_view count = PQcmdTuples(result.get());
  std::int64_t value = 0;
  std::from_chars(count.data(), count.data() + count.size(), value);
  return value;
}

std::string_view KindName(CredentialKind kind) {
  return kind == CredentialKind::PlatformSession ? "platform_session" : "game_token";
}

// "?" placeholders as PostgreSQL's "$1", "$2", ...: the stores' shared queries hold no "?" but those.
std::string NumberedPlaceholders(std::string_view sql) {
  std::string numbered;
  int next = 1;
  for (const char c : sql) {
    if (c == '?') {
      numbered += "$" + std::to_string(next++);
    } else {
      numbered += c;
    }
  }
  return numbered;
}

class PostgresStore final : public Store {
 public:
  explicit PostgresStore(ConnectionTarget target) : _pool(std::move(target)) {}

  void Migrate() override {
    auto connection = _pool.Acquire();
    Transaction transaction(*connection);
    // "IF NOT EXISTS" alone still races when several servers start together.
    connection->Exec("SELECT pg_advisory_xact_lock($1)", {MigrationLockKey});
    if (const std::string& schema = _pool.Target().schema; !schema.empty()) {
      // A name cannot be bound: it was checked to be letters, digits and _, and libpq quotes it.
      const std::string statement = "CREATE SCHEMA IF NOT EXISTS " + connection->QuoteIdentifier(schema);
      connection->Exec(statement.c_str());
    }
    for (const char* statement : TableStatements) connection->Exec(statement);
    for (const char* statement : FactColumnStatements) connection->Exec(statement);
    FillEventFacts(*connection);
    for (const char* statement : DashboardIndexStatements) connection->Exec(statement);
    // A table filled in bulk or restored has no statistics until autovacuum comes round, and the
    // dashboard's groupings are planned badly without them (sorts spilled to disk); a sample is quick.
    connection->Exec("ANALYZE analytics_events");
    transaction.Commit();
  }

  std::optional<Device> FindDevice(const std::string& deviceId) override {
    const Result result =
        _pool.Acquire()->Exec("SELECT secret_hash, user_id FROM devices WHERE device_id = $1", {deviceId});
    if (!HasRow(result)) return std::nullopt;
    return Device{deviceId, Text(result, 0), Text(result, 1)};
  }

  bool AddDevice(const Device& device) override {
    const Result result = _pool.Acquire()->Exec(
        "INSERT INTO devices (device_id, secret_hash, user_id) VALUES ($1, $2, $3)"
        " ON CONFLICT (device_id) DO NOTHING",
        {device.deviceId, device.secretHash, device.userId});
    return Changed(result) == 1;
  }

  void AddCredential(CredentialKind kind, const std::string& hash, const std::string& userId,
                     UnixSeconds expiresAt) override {
    _pool.Acquire()->Exec("INSERT INTO credentials (hash, kind, user_id, expires_at) VALUES ($1, $2, $3, $4)",
                          {hash, KindName(kind), userId, expiresAt});
  }

  std::optional<Credential> FindCredential(CredentialKind kind, const std::string& hash, UnixSeconds now) override {
    const Result result = _pool.Acquire()->Exec(
        "SELECT user_id, expires_at FROM credentials WHERE hash = $1 AND kind = $2 AND expires_at > $3",
        {hash, KindName(kind), now});
    if (!HasRow(result)) return std::nullopt;
    return Credential{Text(result, 0), Integer(result, 1)};
  }

  std::int64_t DeleteExpiredCredentials(UnixSeconds now, std::int64_t limit) override {
    return Changed(_pool.Acquire()->Exec(
        "DELETE FROM credentials WHERE hash IN (SELECT hash FROM credentials WHERE expires_at <= $1 LIMIT $2)",
        {now, limit}));
  }

  std::optional<std::string> LoadSave(const std::string& userId) override {
    const Result result = _pool.Acquire()->Exec("SELECT state FROM saves WHERE user_id = $1", {userId});
    if (!HasRow(result)) return std::nullopt;
    return Text(result, 0);
  }

  // One statement is one transaction: it returns after COMMIT, with synchronous_commit on.
  void StoreSave(const std::string& userId, const std::string& state, UnixSeconds now) override {
    _pool.Acquire()->Exec(
        "INSERT INTO saves (user_id, state, updated_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (user_id) DO UPDATE SET state = EXCLUDED.state, updated_at = EXCLUDED.updated_at",
        {userId, state, now});
  }

  // Many rows an INSERT; a VALUES list is inserted in its order, so the ids grow in the order given.
  void AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) override {
    if (events.empty()) return;
    auto connection = _pool.Acquire();
    Transaction transaction(*connection);
    for (std::size_t first = 0; first < events.size(); first += InsertRows) {
      const std::size_t rows = std::min(InsertRows, events.size() - first);
      std::string sql =
          "INSERT INTO analytics_events (user_id, event_type, event_json, received_at, day, amount, item) VALUES ";
      std::vector<Param> params;
      std::vector<EventFacts> facts;  // the params point into their items
      facts.reserve(rows);
      for (std::size_t i = first; i < first + rows; ++i) {
        const AnalyticsEvent& event = events[i];
        const EventFacts& fact = facts.emplace_back(ReadEventFacts(event.eventType, event.eventJson, event.receivedAt));
        sql += (i == first ? "(" : ", (");
        for (int column = 0; column < 7; ++column) {
          sql += (column == 0 ? "$" : ", $") + std::to_string(params.size() + column + 1);
        }
        sql += ")";
        for (Param param : {Param(event.userId), Param(event.eventType), Param(event.eventJson), Param(event.receivedAt),
                            Param(fact.day), Param(fact.amount), Param(fact.item)}) {
          params.push_back(std::move(param));
        }
      }
      connection->Exec(sql.c_str(), params);
    }
    transaction.Commit();
  }

  std::int64_t CountAnalyticsEvents() override {
    return Integer(_pool.Acquire()->Exec("SELECT count(*) FROM analytics_events"), 0);
  }

  std::int64_t DeleteAnalyticsEventsBefore(UnixSeconds cutoff, std::int64_t limit) override {
    return Changed(_pool.Acquire()->Exec(
        "DELETE FROM analytics_events WHERE id IN (SELECT id FROM analytics_events WHERE received_at < $1 LIMIT $2)",
        {cutoff, limit}));
  }

  std::vector<StoredAnalyticsEvent> ReadAnalyticsEvents(std::int64_t afterId, std::int64_t limit) override {
    const Result result = _pool.Acquire()->Exec(
        "SELECT id, user_id, event_type, event_json, received_at FROM analytics_events"
        " WHERE id > $1 ORDER BY id LIMIT $2",
        {afterId, limit});
    std::vector<StoredAnalyticsEvent> events;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
      events.push_back({Integer(result, 0, row),
                        {Text(result, 1, row), Text(result, 2, row), Text(result, 3, row), Integer(result, 4, row)}});
    }
    return events;
  }

  std::vector<QueryRow> Query(std::string_view sql, const std::vector<QueryValue>& values) override {
    std::vector<Param> params;
    for (const QueryValue& value : values) {
      std::visit([&](const auto& v) { params.emplace_back(v); }, value);
    }
    const Result result = _pool.Acquire()->Exec(NumberedPlaceholders(sql).c_str(), params);
    std::vector<QueryRow> rows(static_cast<std::size_t>(PQntuples(result.get())));
    for (int row = 0; row < PQntuples(result.get()); ++row) {
      for (int column = 0; column < PQnfields(result.get()); ++column) {
        rows[row].push_back(PQgetisnull(result.get(), row, column) ? std::nullopt
                                                                    : std::optional(Text(result, column, row)));
      }
    }
    return rows;
  }

 private:
  // Inside Migrate's transaction: the events that have no facts yet (stored before they were
  // kept, or by an older server since) get them.
  static void FillEventFacts(Connection& connection) {
    for (;;) {
      const Result page = connection.Exec(
          "SELECT id, event_type, event_json, received_at FROM analytics_events WHERE day IS NULL ORDER BY id LIMIT $1",
          {FillPage});
      for (int row = 0; row < PQntuples(page.get()); ++row) {
        const EventFacts facts = ReadEventFacts(Text(page, 1, row), Text(page, 2, row), Integer(page, 3, row));
        connection.Exec("UPDATE analytics_events SET day = $1, amount = $2, item = $3 WHERE id = $4",
                        {facts.day, facts.amount, facts.item, Integer(page, 0, row)});
      }
      if (PQntuples(page.get()) < FillPage) return;
    }
  }

  ConnectionPool _pool;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri) {
  return std::make_unique<PostgresStore>(ParseTarget(uri));
}

}  // namespace server
