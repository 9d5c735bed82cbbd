/*
 * Signs devices in and gets game tokens for their players. SignIn passes the limits, finds or
 * registers the device and issues a platform session. Handshake takes such a session and calls
 * GameApi::Handshake with a request it builds itself, then wraps the answer.
 */
#include "server/PlatformApi.h"

#include <utility>

#include "server/Credentials.h"
#include "server/Crypto.h"
#include "server/Http.h"

namespace server {
namespace {

constexpr std::size_t UserIdBytes = 16;
constexpr std::size_t CorrelationIdBytes = 16;

}  // namespace

PlatformApi::PlatformApi(Store& store, const ServerClock& clock, const GameApi& game, std::string platformSecret,
                         RequestLimit& limit)
    : _store(store), _sessions(store, CredentialKind::PlatformSession), _clock(clock), _game(game), _platformSecret(std::move(platformSecret)), _limit(limit) {}

void PlatformApi::SignIn(const Request& request, const std::string& body, Response& response) const {
  // The address is checked before the body is parsed, so a refused request costs no parsing.
  if (!_limit.AdmitAddress(request, response)) return;
  const auto signIn = ParseObjectBody(body);
  const auto deviceId = signIn ? ShortText(*signIn, "device_id") : std::nullopt;
  const auto deviceSecret = signIn ? ShortText(*signIn, "device_secret") : std::nullopt;
  if (!deviceId || !deviceSecret) {
    return ReplyError(response, 400, "\"device_id\" and \"device_secret\" must be non-empty strings");
  }
  // The device limit needs the id from the body, yet it must precede DeviceUser so that refused
  // tries never reach the secret check or register a device.
  if (!_limit.AdmitSender(*deviceId, response)) return;
  const auto user = DeviceUser(*deviceId, *deviceSecret);
  if (!user) return ReplyError(response, 401, "wrong device secret");
  const std::string session =
      IssueCredential(_store, CredentialKind::PlatformSession, *user, _clock.NowSeconds() + SessionLifetime);
  ReplyJson(response, 200,
            {{"session", session},
             {"user_id", *user},
             {"grade", 2},
             {"is_test_user", false},
             {"language", "English"},
             {"environment", "SANDBOX"}});
}

void PlatformApi::Handshake(const Request& request, const std::string&, Response& response) const {
  // Set before the session check, so a refused handshake carries the id too.
  response.SetHeader("X-Correlation-Id", RandomHex(CorrelationIdBytes));
  const auto user = BearerUser(_sessions, request, response, _clock.NowSeconds());
  if (!user) return;
  // The platform asks the game server for a token; both live here, so the call stays in-process
  // but goes through the game server's own endpoint code, secret check included.
  Request call{.method = "POST", .path = "/v1/handshake", .headers = {{"Authorization", "Bearer " + _platformSecret}}};
  Response answer;
  // GameApi compares this secret with the hash it was given, so the two must belong together or
  // every handshake ends in a 401 from the game.
  _game.Handshake(call, nlohmann::json{{"user_id", *user}}.dump(), answer);
  // The outer status is 200 even when the game refuses; its own status is in "game_rc". "message"
  // holds the game's body as a string, so the client has to parse JSON twice.
  ReplyJson(response, 200, {{"game_rc", answer.status}, {"message", answer.body}});
}

std::optional<std::string> PlatformApi::DeviceUser(const std::string& deviceId, const std::string& deviceSecret) const {
  auto device = _store.FindDevice(deviceId);
  if (!device) {
    Device fresh{deviceId, Sha256Hex(deviceSecret), RandomHex(UserIdBytes)};
    // If two first sign-ins race, AddDevice lets one win. The other reads the winner's row and
    // goes on to the secret check below, so it gets that player only with the same secret.
    if (_store.AddDevice(fresh)) return fresh.userId;
    device = _store.FindDevice(deviceId);  // a concurrent first sign-in of this device won
    if (!device) throw StoreError("device " + deviceId + " was neither added nor found");
  }
  if (!SecretMatches(deviceSecret, device->secretHash)) return std::nullopt;
  return device->userId;
}

}  // namespace server
