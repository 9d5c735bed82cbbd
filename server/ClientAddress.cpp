/*
 * Reduces IP addresses to one text form by parsing them to binary and printing them back, and
 * picks a request's client from the peer and the proxy's header.
 */
#include "server/ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <stdexcept>

namespace server {

std::optional<std::string> CanonicalAddress(const std::string& address) {
  char text[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, text, sizeof text);
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return std::nullopt;
  // A mapped address carries its IPv4 address in its last four bytes, from index 12, already in
  // network order.
  if (IN6_IS_ADDR_V4MAPPED(&v6)) return inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
  return inet_ntop(AF_INET6, &v6, text, sizeof text);
}

std::vector<std::string> CanonicalAddresses(const std::vector<std::string>& addresses) {
  std::vector<std::string> canonical;
  for (const std::string& address : addresses) {
    const auto text = CanonicalAddress(address);
    if (!text) throw std::invalid_argument("a trusted proxy must be an IP address, not \"" + address + "\"");
    canonical.push_back(*text);
  }
  return canonical;
}

std::string ClientAddress(const Request& request, const std::vector<std::string>& trustedProxies) {
  // A peer that is not an IP address keeps its raw text as its key.
  const std::string peer = CanonicalAddress(request.remoteAddress).value_or(request.remoteAddress);
  if (std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end()) return peer;
  // With the header missing or malformed, the request counts under the proxy's own address.
  return CanonicalAddress(request.HeaderValue("X-Real-IP")).value_or(peer);
}

}  // namespace server
