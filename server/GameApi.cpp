/*
 * Serves the game's time and saves, and trades the platform secret for a game token. LoadSave and
 * StoreSave turn the bearer token into a user and then touch only that user's save. Handshake
 * issues the same kind of credential that the _tokens cache is set up for, so its token is what
 * the save calls expect.
 */
#include "server/GameApi.h"

#include <utility>

#include "engine/data/DateTime.h"
#include "server/Credentials.h"
#include "server/Crypto.h"
#include "server/Http.h"
#include "server/InputText.h"

namespace server {

GameApi::GameApi(Store& store, const ServerClock& clock, std::string platformSecretHash)
    : _store(store), _tokens(store, CredentialKind::GameToken), _clock(clock), _platformSecretHash(std::move(platformSecretHash)) {}

void GameApi::Time(const Request&, Response& response) const {
  const auto now = engine::DateTime::FromTimePoint(_clock.Now());
  ReplyJson(response, 200, {{"now", now.ToString("yyyy-MM-ddTHH:mm:ssZ")}, {"utc_now", now.ToString()}});
}

void GameApi::LoadSave(const Request& request, Response& response) const {
  const auto user = BearerUser(_tokens, request, response, _clock.NowSeconds());
  if (!user) return;
  const auto state = _store.LoadSave(*user);
  // A user with no stored save still gets 200, with "state" as null, so a new player is not an
  // error.
  ReplyJson(response, 200, {{"state", state ? nlohmann::json(*state) : nlohmann::json(nullptr)}});
}

void GameApi::StoreSave(const Request& request, const std::string& body, Response& response) const {
  const auto user = BearerUser(_tokens, request, response, _clock.NowSeconds());
  if (!user) return;
  const auto envelope = ParseObjectBody(body);
  if (!envelope) return ReplyError(response, 400, "the body is not a JSON object");
  const auto state = envelope->find("state");
  if (state == envelope->end() || !state->is_string()) return ReplyError(response, 400, "\"state\" must be a string");
  const auto& text = state->get_ref<const std::string&>();
  // This check must come before HoldsNul, which reads every backslash as the start of an escape
  // and so needs valid JSON.
  if (!IsJsonObjectText(text)) return ReplyError(response, 400, "\"state\" must be the JSON text of an object");
  if (HoldsNul(text)) return ReplyError(response, 400, "\"state\" must not hold a NUL character");
  _store.StoreSave(*user, text, _clock.NowSeconds());
  ReplyJson(response, 200, {{"ok", true}});
}

void GameApi::Handshake(const Request& request, const std::string& body, Response& response) const {
  // The secret is checked before the body is looked at, so a caller without it gets 401 whatever
  // it sent.
  if (!SecretMatches(BearerCredential(request), _platformSecretHash)) {
    return ReplyError(response, 401, "unknown platform secret");
  }
  const auto handshake = ParseObjectBody(body);
  // A body that is not an object and a user_id that is missing, empty or over 256 bytes all end in
  // the same 400.
  const auto user = handshake ? ShortText(*handshake, "user_id") : std::nullopt;
  if (!user) return ReplyError(response, 400, "\"user_id\" must be a non-empty string");
  const std::string token =
      IssueCredential(_store, CredentialKind::GameToken, *user, _clock.NowSeconds() + GameTokenLifetime);
  ReplyJson(response, 200, {{"token", token}, {"user_id", *user}});
}

}  // namespace server
