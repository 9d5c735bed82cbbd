#pragma once
// One player talking to heartline-server over its HTTP API, as a device and the game would:
//
//   Player player = Player::SignIn(server.BaseUrl(), "device-1");
//   if (player.Save(stateText) == 200) ...              // acknowledged: durable from here on
//   std::optional<std::string> stored = player.Load();
//   Player::SignGameInAs(dataDir, "device-1");            // the game started on dataDir is that player
//
// Not for several threads at once: give each thread a Player of its own.

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/core/UserStorage.h"

class Player {
 public:
  // Signs the device in on the platform (registering it on its first sign-in) and asks the
  // platform's handshake for a game token. Throws std::runtime_error when a step is refused.
  static Player SignIn(const std::string& baseUrl, const std::string& deviceId);

  Player(const std::string& baseUrl, std::string token);

  // Makes the game that keeps its data in `dataDir` sign in as the device `deviceId`: the device
  // preferences it starts with name it.
  static void SignGameInAs(const std::filesystem::path& dataDir, const std::string& deviceId);
  // A save past the privacy popup and the whole tutorial, with 500 money, 20 crystals, 100 energy.
  static UserStorage Returning();

  // POST /v1/save: the answer's status, or 0 when none came (the server is down or died meanwhile).
  int Save(const std::string& state);
  // GET /v1/save: the stored text, or none for a new player. Throws unless the answer is 200.
  std::optional<std::string> Load();

 private:
  httplib::Headers Authorization() const { return {{"Authorization", "Bearer " + _token}}; }

  httplib::Client _client;
  std::string _token;
};
