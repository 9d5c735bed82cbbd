#pragma once
// The publisher platform's stand-in: device sign-in, and the game handshake it relays to the game
// server's own handshake endpoint.

#include <optional>
#include <string>

#include "server/Credentials.h"
#include "server/GameApi.h"
#include "server/RequestLimit.h"
#include "server/ServerClock.h"
#include "server/http/Message.h"
#include "server/store/Store.h"

namespace server {

class PlatformApi {
 public:
  // `limit` holds sign-ins per client address and per device.
  PlatformApi(Store& store, const ServerClock& clock, const GameApi& game, std::string platformSecret,
              RequestLimit& limit);

  // POST /platform/v1/signin: the first sign-in of a device registers it.
  void SignIn(const Request& request, const std::string& body, Response& response) const;
  // POST /platform/v1/handshake, with a platform session.
  void Handshake(const Request& request, const std::string& body, Response& response) const;

 private:
  // The device's player, registering the device on its first sign-in; none for a wrong secret.
  std::optional<std::string> DeviceUser(const std::string& deviceId, const std::string& deviceSecret) const;

  Store& _store;
  mutable CredentialCache _sessions;
  const ServerClock& _clock;
  const GameApi& _game;
  std::string _platformSecret;
  RequestLimit& _limit;
};

}  // namespace server
