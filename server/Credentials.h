#pragma once
// Platform sessions and game tokens: random, handed out once, kept only as SHA-256 hashes, bound
// to one player, and dead after their lifetime.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/http/Message.h"
#include "server/store/Store.h"

namespace server {

inline constexpr UnixSeconds SessionLifetime = 24 * 60 * 60;
inline constexpr UnixSeconds GameTokenLifetime = 30 * 24 * 60 * 60;

// A new credential of that kind for the player, valid until `expiresAt`. The caller hands the
// text out; the store keeps only its hash.
std::string IssueCredential(Store& store, CredentialKind kind, const std::string& userId, UnixSeconds expiresAt);

// The live credentials of one kind the store has shown, so that a player's requests after the
// first ask it nothing. A credential is never revoked, only deleted once dead, so one seen live
// stays live until its deadline, whichever server sharing the store issued it. Only live ones are
// kept (an unknown one is always asked for), at most `maxEntries`: past that it starts afresh.
// Thread-safe.
class CredentialCache {
 public:
  static constexpr std::size_t DefaultMaxEntries = 100'000;

  CredentialCache(Store& store, CredentialKind kind, std::size_t maxEntries = DefaultMaxEntries);

  // The user of a credential of this kind, when it exists and has not expired at `now`.
  std::optional<std::string> FindUser(const std::string& hash, UnixSeconds now);

 private:
  Store& _store;
  const CredentialKind _kind;
  const std::size_t _maxEntries;
  std::mutex _mutex;
  std::unordered_map<std::string, Credential> _live;  // by hash
};

// The player whose live credential the request carries as its bearer. Otherwise it answers 401
// and gives none.
std::optional<std::string> BearerUser(CredentialCache& credentials, const Request& request, Response& response,
                                      UnixSeconds now);

}  // namespace server
