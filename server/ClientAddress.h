#pragma once
// Who sent a request, for the rate limits: the peer's address, or behind a trusted proxy (nginx
// in front of several servers) the client address that proxy put in "X-Real-IP".

#include "server/http/Message.h"

#include <optional>
#include <string>
#include <vector>

namespace server {

// The address in one canonical text form (IPv4-mapped IPv6 as plain IPv4), so that two spellings
// of one address are one key; none when it is not an IP address.
std::optional<std::string> CanonicalAddress(const std::string& address);

// The addresses in canonical form. Throws std::invalid_argument naming one that is not an IP address.
std::vector<std::string> CanonicalAddresses(const std::vector<std::string>& addresses);

// The request's client: its "X-Real-IP" when the peer is one of `trustedProxies` (canonical
// forms) and the header holds an address, otherwise the peer itself. A client cannot choose the
// address it is counted under unless it is a trusted proxy.
std::string ClientAddress(const Request& request, const std::vector<std::string>& trustedProxies);

}  // namespace server
