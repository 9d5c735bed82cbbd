#pragma once
// The rate limits of one kind of request: per client address, checked before the body is read,
// and per sender, once the body has said who that is. A refused request is answered 429 with
// "Retry-After" (whole seconds) and {"error": ...}.

#include "server/http/Message.h"

#include <string>
#include <vector>

#include "server/RateLimiter.h"

namespace server {

class RequestLimit {
 public:
  // Throws std::invalid_argument when a trusted proxy is not an IP address.
  RequestLimit(RequestRates rates, const std::vector<std::string>& trustedProxies);

  // False, with the refusal answered, when the request's client is over its limit.
  bool AdmitAddress(const Request& request, Response& response);
  // False, with the refusal answered, when the sender is over its limit.
  bool AdmitSender(const std::string& sender, Response& response);

 private:
  RateLimiter _perAddress;
  RateLimiter _perSender;
  std::vector<std::string> _trustedProxies;  // canonical forms
};

}  // namespace server
