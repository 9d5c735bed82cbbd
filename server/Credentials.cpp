#include "server/Credentials.h"

#include "server/Crypto.h"
#include "server/Http.h"

namespace server {
namespace {

constexpr std::size_t CredentialBytes = 32;

}  // namespace

std::string IssueCredential(Store& store, CredentialKind kind, const std::string& userId, UnixSeconds expiresAt) {
  std::string credential = RandomHex(CredentialBytes);
  store.AddCredential(kind, Sha256Hex(credential), userId, expiresAt);
  return credential;
}

std::optional<std::string> BearerUser(Store& store, CredentialKind kind, const Request& request,
                                      Response& response, UnixSeconds now) {
  const std::string credential = BearerCredential(request);
  if (credential.empty()) {
    ReplyError(response, 401, "missing bearer credential");
    return std::nullopt;
  }
  auto user = store.FindCredentialUser(kind, Sha256Hex(credential), now);
  if (!user) ReplyError(response, 401, "unknown or expired credential");
  return user;
}

}  // namespace server
