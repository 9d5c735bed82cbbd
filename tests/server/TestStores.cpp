/*
 * Chooses the databases the server tests run on and prepares SQLite files for the tests of opening
 * one. The kinds listed here are the values FreshStoreUri() turns into addresses, and PostgreSQL
 * is listed only when its URI is set, which FreshStoreUri() relies on. A file has to be filled
 * before it can be damaged, because the damage starts at the second page.
 */
#include "tests/server/TestStores.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/store/Store.h"

namespace server {
namespace {

const char* PostgresUri() {
  // A variable set to nothing counts as not set.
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
  // Extends a query the URI may already have: "?" starts one, "&" continues it.
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "schema=test_" + RandomHex(8);
}

std::string SqliteFileWithSaves(const engine::TempDir& dir) {
  const std::string db = "sqlite:" + (dir / "heartline.db").string();
  const auto store = OpenStore(db);
  store->Migrate();
  // 200 saves of 300 bytes are 60,000 bytes, well above the three pages DamageSqliteFile() asks
  // for.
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
    // The cell pointers of a leaf page follow its 8-byte header, so for page 1 writing starts at
    // 4104. The 64 bytes make 32 pointers of 65535, far beyond a page of 4096.
    damaged.seekp(static_cast<std::streamoff>(page * pageSize + 8));
    damaged << std::string(64, '\xff');
  }
}

}  // namespace server
