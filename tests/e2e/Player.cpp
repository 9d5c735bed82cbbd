/*
 * Acts as one player over HTTP and prepares the files that let a game process be the same player.
 * SignIn trades the device's id and secret for a session, then the session for a game token, which
 * Save and Load send with their requests. SignGameInAs writes the same id and secret to disk, so
 * both routes reach one account.
 */
#include "tests/e2e/Player.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "game/startup/MainSceneLoader.h"
#include "protocol/TutorialType.h"

namespace {

// Generous: a save waits for the disk, and the machine may be busy with other tests.
constexpr time_t AnswerLimitSeconds = 60;

void Configure(httplib::Client& client) {
  // Each limit covers its own phase, so a whole request may last longer than 60 seconds.
  client.set_connection_timeout(AnswerLimitSeconds);
  client.set_read_timeout(AnswerLimitSeconds);
  client.set_write_timeout(AnswerLimitSeconds);
}

// The body of a 200 answer, parsed; throws naming the step otherwise.
nlohmann::json Answered(const httplib::Result& result, const std::string& step) {
  if (!result) throw std::runtime_error(step + ": no answer (" + httplib::to_string(result.error()) + ")");
  if (result->status != 200) {
    throw std::runtime_error(step + ": " + std::to_string(result->status) + " " + result->body);
  }
  return nlohmann::json::parse(result->body);
}

// Derived from the id alone, so SignIn and SignGameInAs agree without sharing any state.
std::string DeviceSecret(const std::string& deviceId) { return "secret of " + deviceId; }

}  // namespace

Player Player::SignIn(const std::string& baseUrl, const std::string& deviceId) {
  httplib::Client platform(baseUrl);
  Configure(platform);
  const nlohmann::json device = {{"device_id", deviceId}, {"device_secret", DeviceSecret(deviceId)}};
  const auto signIn = Answered(platform.Post("/platform/v1/signin", device.dump(), "application/json"), "sign-in");
  const auto session = signIn.at("session").get<std::string>();
  const auto handshake = Answered(
      platform.Post("/platform/v1/handshake", {{"Authorization", "Bearer " + session}}, "", "application/json"),
      "handshake");
  // The HTTP status checked above is the platform's own; the game server's result travels inside
  // the body.
  if (handshake.at("game_rc") != 200) {
    throw std::runtime_error("handshake: the game server answered " + handshake.dump());
  }
  // The message is JSON text held in a JSON string, hence the second parse: {"token":"abc"} yields
  // abc.
  return Player(baseUrl, nlohmann::json::parse(handshake.at("message").get<std::string>()).at("token"));
}

Player::Player(const std::string& baseUrl, std::string token) : _client(baseUrl), _token(std::move(token)) {
  Configure(_client);
}

int Player::Save(const std::string& state) {
  // The state is sent as a string value, not as nested JSON, and Load returns it as text too.
  const auto result =
      _client.Post("/v1/save", Authorization(), nlohmann::json{{"state", state}}.dump(), "application/json");
  return result ? result->status : 0;
}

std::optional<std::string> Player::Load() {
  const auto state = Answered(_client.Get("/v1/save", Authorization()), "load").at("state");
  // A null state means nothing is stored yet, whereas a failed request has already thrown.
  if (state.is_null()) return std::nullopt;
  return state.get<std::string>();
}

void Player::SignGameInAs(const std::filesystem::path& dataDir, const std::string& deviceId) {
  std::filesystem::create_directories(dataDir);
  // The temporary stream closes at the end of this statement, so the file is written out before a
  // game can be started on the folder. An existing one is replaced.
  std::ofstream(dataDir / "Preferences.json")
      << nlohmann::json{{"kestro.device_id", deviceId}, {"kestro.device_secret", DeviceSecret(deviceId)}}.dump();
}

UserStorage Player::Returning() {
  UserStorage save;
  save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
  // Each tutorial step is marked done under its name, X becoming tutorial_X_; None is no step and
  // gets no key.
  for (const auto& [type, name] : EnumNames<TutorialType>::names) {
    if (type != TutorialType::None) save.intValues["tutorial_" + std::string(name) + "_"] = 1;
  }
  save.resourcesValues = {{ResourceType::Money, 500}, {ResourceType::Crystals, 20}, {ResourceType::Energy, 100}};
  return save;
}
