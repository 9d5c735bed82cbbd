/*
 * Turns a rate limiter's verdict into a 429 answer, for two limiters that count apart: one keyed
 * by client address, one by sender. Both checks go through Admit, which fills the response itself,
 * so a caller that gets false must leave that response as it is.
 */
#include "server/RequestLimit.h"

#include <optional>

#include "server/ClientAddress.h"
#include "server/Http.h"

namespace server {
namespace {

bool Admit(RateLimiter& limiter, const std::string& key, Response& response) {
  const std::optional<int> wait = limiter.Take(key);
  // No value means the key is within its rate; a value is the seconds to wait.
  if (!wait) return true;
  response.SetHeader("Retry-After", std::to_string(*wait));
  ReplyError(response, 429, "too many requests: try again in " + std::to_string(*wait) + " s");
  return false;
}

}  // namespace

RequestLimit::RequestLimit(RequestRates rates, const std::vector<std::string>& trustedProxies)
    : _perAddress(rates.perAddress), _perSender(rates.perSender), _trustedProxies(CanonicalAddresses(trustedProxies)) {}

bool RequestLimit::AdmitAddress(const Request& request, Response& response) {
  return Admit(_perAddress, ClientAddress(request, _trustedProxies), response);
}

bool RequestLimit::AdmitSender(const std::string& sender, Response& response) {
  return Admit(_perSender, sender, response);
}

}  // namespace server
