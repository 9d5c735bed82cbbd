#pragma once
// The scene "Main" starting: a player who has accepted the privacy policy goes straight into the
// game, anyone else sees the privacy popup first (which stores the acceptance and then releases
// the game itself).

#include <string>

#include "engine/bus/Bus.h"
#include "game/core/TypedStorage.h"

class MainSceneLoader {
 public:
  // Stored 1 once the privacy popup was accepted.
  static constexpr const char* PrivacyPolicyStatusKey = "privacy_policy_show_status";

  explicit MainSceneLoader(engine::Bus& bus);

  void Start();

 private:
  engine::Bus& _bus;
  IntStorage<std::string> privacyPolicyStatus;
};
