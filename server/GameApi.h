#pragma once
// The endpoints the game itself calls (time, saves) and the one the platform calls to get a game
// token for its player.

#include <string>

#include "server/Credentials.h"
#include "server/ServerClock.h"
#include "server/http/Message.h"
#include "server/store/Store.h"

namespace server {

class GameApi {
 public:
  GameApi(Store& store, const ServerClock& clock, std::string platformSecretHash);

  // GET /v1/time
  void Time(const Request& request, Response& response) const;
  // GET /v1/save: the caller's own save, whoever the request says it is for.
  void LoadSave(const Request& request, Response& response) const;
  // POST /v1/save
  void StoreSave(const Request& request, const std::string& body, Response& response) const;
  // POST /v1/handshake, with the server-to-server secret.
  void Handshake(const Request& request, const std::string& body, Response& response) const;

 private:
  Store& _store;
  mutable CredentialCache _tokens;
  const ServerClock& _clock;
  std::string _platformSecretHash;
};

}  // namespace server
