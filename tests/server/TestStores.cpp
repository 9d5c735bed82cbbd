#include "tests/server/TestStores.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/store/Store.h"

namespace server {
namespace {

const char* PostgresUri() {
  const char* uri = std::getenv("HEARTLINE_TEST_POSTGRES");
  return uri != nullptr && *uri != '\0' ? uri : nullptr;
}

}  // namespace

std::vector<std::string> TestStoreKinds() {
  std::vector<std::string> kinds{"Sqlite"};
  if (PostgresUri() != nullptr) kinds.push_back("Postgres");
  return kinds;
}

std::string FreshStoreUri(const std::string& kind, const engine::TempDir& dir) {
  if (kind == "Sqlite") return "sqlite:" + (dir / "heartline.db").string();
  const std::string base = PostgresUri();
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "schema=test_" + RandomHex(8);
}

void ExecuteOnTestStore(const std::string& kind, const std::string& uri, const std::string& sql) {
  if (kind == "Sqlite") {
    sqlite3* db = nullptr;
    if (sqlite3_open(uri.substr(uri.find(':') + 1).c_str(), &db) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("cannot open " + uri);
    }
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> open(db, &sqlite3_close);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return;
  }
  // The fresh URI ends with its own "schema=NAME", which libpq does not know.
  const std::size_t schemaAt = uri.rfind("schema=");
  const std::string schema = uri.substr(schemaAt + 7);
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.substr(0, schemaAt - 1).c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
  const std::string statements = "CREATE SCHEMA " + schema + "; SET search_path TO " + schema + "; " + sql;
  const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), statements.c_str()), &PQclear);
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
}

std::string SqliteFileWithSaves(const engine::TempDir& dir) {
  const std::string db = "sqlite:" + (dir / "heartline.db").string();
  const auto store = OpenStore(db);
  store->Migrate();
  for (int i = 0; i < 200; ++i) store->StoreSave("user-" + std::to_string(i), std::string(300, 'x'), i);
  return db;
}

void DamageSqliteFile(const std::filesystem::path& file) {
  // SQLite's default page size; each page after the first gets cell pointers that lead outside it.
  constexpr std::uintmax_t pageSize = 4096;
  const std::uintmax_t pages = std::filesystem::file_size(file) / pageSize;
  if (pages < 3) throw std::logic_error(file.string() + " is too small to damage");
  std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
  for (std::uintmax_t page = 1; page < pages; ++page) {
    damaged.seekp(static_cast<std::streamoff>(page * pageSize + 8));
    damaged << std::string(64, '\xff');
  }
}

}  // namespace server
