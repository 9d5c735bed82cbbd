/*
 * Issues random credentials and resolves them back to players by hash, asking an in-memory cache
 * first and the store on a miss.
 */
#include "server/Credentials.h"

#include <utility>

#include "server/Crypto.h"
#include "server/Http.h"

namespace server {
namespace {

constexpr std::size_t CredentialBytes = 32;

}  // namespace

std::string IssueCredential(Store& store, CredentialKind kind, const std::string& userId, UnixSeconds expiresAt) {
  std::string credential = RandomHex(CredentialBytes);
  // Stored before it is returned, so an exception here means no credential is handed out.
  store.AddCredential(kind, Sha256Hex(credential), userId, expiresAt);
  return credential;
}

CredentialCache::CredentialCache(Store& store, CredentialKind kind, std::size_t maxEntries)
    : _store(store), _kind(kind), _maxEntries(maxEntries) {}

std::optional<std::string> CredentialCache::FindUser(const std::string& hash, UnixSeconds now) {
  {
    // The lock ends before the store is asked, so a slow query does not hold up cached lookups.
    // Two threads may then fetch the same hash; insert_or_assign below accepts the second.
    std::lock_guard lock(_mutex);
    if (const auto known = _live.find(hash); known != _live.end()) {
      // The deadline itself is already too late: expiry at 100 is live at 99 and dead at 100.
      if (now < known->second.expiresAt) return known->second.userId;
      _live.erase(known);
    }
  }
  auto credential = _store.FindCredential(_kind, hash, now);
  if (!credential) return std::nullopt;
  std::lock_guard lock(_mutex);
  // Emptying the cache costs further store lookups, not logins.
  if (_live.size() >= _maxEntries) _live.clear();
  return _live.insert_or_assign(hash, std::move(*credential)).first->second.userId;
}

std::optional<std::string> BearerUser(CredentialCache& credentials, const Request& request, Response& response,
                                      UnixSeconds now) {
  const std::string credential = BearerCredential(request);
  if (credential.empty()) {
    ReplyError(response, 401, "missing bearer credential");
    return std::nullopt;
  }
  auto user = credentials.FindUser(Sha256Hex(credential), now);
  if (!user) ReplyError(response, 401, "unknown or expired credential");
  return user;
}

}  // namespace server
