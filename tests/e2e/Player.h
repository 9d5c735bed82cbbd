#pragma once
// One player talking to heartline-server over its HTTP API, as a device and the game would:
//
//   Player player = Player::SignIn(server.BaseUrl(), "device-1");
//   if (player.Save(stateText) == 200) ...              // acknowledged: durable from here on
//   std::optional<std::string> stored = player.Load();
//
// Not for several threads at once: give each thread a Player of its own.

#include <httplib.h>

#include <optional>
#include <string>

class Player {
 public:
  // Signs the device in on the platform (registering it on its first sign-in) and asks the
  // platform's handshake for a game token. Throws std::runtime_error when a step is refused.
  static Player SignIn(const std::string& baseUrl, const std::string& deviceId);

  Player(const std::string& baseUrl, std::string token);

  // POST /v1/save: the answer's status, or 0 when none came (the server is down or died meanwhile).
  int Save(const std::string& state);
  // GET /v1/save: the stored text, or none for a new player. Throws unless the answer is 200.
  std::optional<std::string> Load();

 private:
  httplib::Headers Authorization() const { return {{"Authorization", "Bearer " + _token}}; }

  httplib::Client _client;
  std::string _token;
};
