#pragma once
// Platform sessions and game tokens: random, handed out once, kept only as SHA-256 hashes, bound
// to one player, and dead after their lifetime.

#include <optional>
#include <string>

#include "server/http/Message.h"
#include "server/store/Store.h"

namespace server {

inline constexpr UnixSeconds SessionLifetime = 24 * 60 * 60;
inline constexpr UnixSeconds GameTokenLifetime = 30 * 24 * 60 * 60;

// A new credential of that kind for the player, valid until `expiresAt`. The caller hands the
// text out; the store keeps only its hash.
std::string IssueCredential(Store& store, CredentialKind kind, const std::string& userId, UnixSeconds expiresAt);

// The player whose live credential of that kind the request carries as its bearer. Otherwise it
// answers 401 and gives none.
std::optional<std::string> BearerUser(Store& store, CredentialKind kind, const Request& request,
                                      Response& response, UnixSeconds now);

}  // namespace server
