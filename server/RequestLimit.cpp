#include "server/RequestLimit.h"

#include <optional>
#include <stdexcept>

#include "server/ClientAddress.h"
#include "server/Http.h"

namespace server {
namespace {

bool Admit(RateLimiter& limiter, const std::string& key, httplib::Response& response) {
  const std::optional<int> wait = limiter.Take(key);
  if (!wait) return true;
  response.set_header("Retry-After", std::to_string(*wait));
  ReplyError(response, 429, "too many requests: try again in " + std::to_string(*wait) + " s");
  return false;
}

}  // namespace

RequestLimit::RequestLimit(RequestRates rates, const std::vector<std::string>& trustedProxies)
    : _perAddress(rates.perAddress), _perSender(rates.perSender) {
  for (const std::string& proxy : trustedProxies) {
    const auto canonical = CanonicalAddress(proxy);
    if (!canonical) throw std::invalid_argument("a trusted proxy must be an IP address, not \"" + proxy + "\"");
    _trustedProxies.push_back(*canonical);
  }
}

bool RequestLimit::AdmitAddress(const httplib::Request& request, httplib::Response& response) {
  return Admit(_perAddress, ClientAddress(request, _trustedProxies), response);
}

bool RequestLimit::AdmitSender(const std::string& sender, httplib::Response& response) {
  return Admit(_perSender, sender, response);
}

}  // namespace server
