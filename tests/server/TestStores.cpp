#include "tests/server/TestStores.h"

#include <cstdlib>

#include "server/Crypto.h"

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

}  // namespace server
