#include "server/ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

namespace server {

std::optional<std::string> CanonicalAddress(const std::string& address) {
  char text[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, text, sizeof text);
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) return inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
  return inet_ntop(AF_INET6, &v6, text, sizeof text);
}

std::string ClientAddress(const httplib::Request& request, const std::vector<std::string>& trustedProxies) {
  const std::string peer = CanonicalAddress(request.remote_addr).value_or(request.remote_addr);
  if (std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end()) return peer;
  return CanonicalAddress(request.get_header_value("X-Real-IP")).value_or(peer);
}

}  // namespace server
