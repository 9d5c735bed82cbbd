/*
 * Picks the store implementation from the prefix of the database address, and builds the user-only
 * credential lookup on the virtual FindCredential, so kind and expiry are checked there alone.
 */
#include "server/store/Store.h"

#include <string_view>
#include <utility>

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace server {

std::optional<std::string> Store::FindCredentialUser(CredentialKind kind, const std::string& hash, UnixSeconds now) {
  auto credential = FindCredential(kind, hash, now);
  if (!credential) return std::nullopt;
  return std::move(credential->userId);
}

std::unique_ptr<Store> OpenStore(const std::string& uri) {
  static constexpr std::string_view sqlite = "sqlite:";
  // Only the prefix is cut off: "sqlite:data/a.db" opens the relative path data/a.db,
  // "sqlite:/data/a.db" an absolute one.
  if (uri.starts_with(sqlite)) return std::make_unique<SqliteStore>(uri.substr(sqlite.size()));
  // Unlike the SQLite path, the address is passed on whole, scheme included.
  if (uri.starts_with("postgresql://") || uri.starts_with("postgres://")) return OpenPostgresStore(uri);
  // The address itself stays out of the message: it may carry a password.
  throw StoreError("unknown database address: expected sqlite:PATH or postgresql://...");
}

}  // namespace server
