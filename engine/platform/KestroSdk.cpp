// The platform stand-in over HTTP: POST /platform/v1/signin and POST /platform/v1/handshake.
#include "engine/platform/KestroSdk.h"

#include <unistd.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* SignInSource = "Kestro sign-in answer";
constexpr const char* HandshakeSource = "Kestro handshake answer";

// Hex text of `bytes` bytes from the system's CSPRNG; nothing when it has none to give.
std::optional<std::string> RandomHex(std::size_t bytes) {
  std::array<unsigned char, 32> random{};
  // The buffer sets the limit: asking for more than 32 bytes gives nothing, as a failed read does.
  if (bytes > random.size() || ::getentropy(random.data(), bytes) != 0) return std::nullopt;
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    // High half first, two digits a byte: 0x3f becomes "3f", and 16 bytes make 32 characters.
    text += digits[random[i] >> 4];
    text += digits[random[i] & 0xf];
  }
  return text;
}

// The error never quotes the text: these answers carry sessions and tokens.
nlohmann::json ParseAnswer(const std::string& body, const char* source) {
  return ParseJson(body, source, {.quoteText = false});
}

// The endpoint paths begin with a slash, so the base gives up all of its trailing ones to avoid
// doubling them.
std::string TrimmedBase(std::string url) {
  while (url.ends_with('/')) url.pop_back();
  return url;
}

}  // namespace

KestroSdk::KestroSdk(HttpClient& http, Preferences& devicePreferences, std::string platformBaseUrl)
    : http_(http), preferences_(devicePreferences), baseUrl_(TrimmedBase(std::move(platformBaseUrl))) {}

void KestroSdk::SetSignInCallback(std::function<void(bool wasSuccess)> callback) {
  onSignIn_ = std::move(callback);
}

void KestroSdk::Start() { SignIn(); }

void KestroSdk::OpenSignInPage() { SignIn(); }

void KestroSdk::SignIn() {
  // The attempt under way will report through the same callback, so a second request is not sent.
  if (signIn_.Active()) return;
  if (!EnsureDeviceIdentity()) {
    // Reported from the loop, so that the callback does not run inside Start or OpenSignInPage.
    deferred_ += http_.Loop().After(0, [this] { ReportSignIn(false); });
    return;
  }
  const nlohmann::json body = {{"device_id", preferences_.GetString(DeviceIdKey)},
                               {"device_secret", preferences_.GetString(DeviceSecretKey)}};
  signIn_ = http_.Post(baseUrl_ + "/platform/v1/signin", body.dump(), {{"Content-Type", "application/json"}},
                       [this](const HttpResponse& answer) { OnSignInAnswer(answer); });
}

bool KestroSdk::EnsureDeviceIdentity() {
  if (!preferences_.GetString(DeviceIdKey).empty() && !preferences_.GetString(DeviceSecretKey).empty()) {
    return true;
  }
  // Half an identity cannot sign in any more than none: make a whole new one.
  const auto id = RandomHex(16);
  const auto secret = RandomHex(32);
  // Checked before anything is stored, so a failure leaves the preferences as they were.
  if (!id || !secret) {
    Log::Error("Kestro device identity not made: the system has no randomness to give");
    return false;
  }
  preferences_.SetString(DeviceIdKey, *id);
  preferences_.SetString(DeviceSecretKey, *secret);
  preferences_.Save();  // at once: a lost secret is a lost account
  return true;
}

void KestroSdk::OnSignInAnswer(const HttpResponse& answer) {
  if (!answer.Succeeded()) {
    Log::Warning("Kestro sign-in failed: " + answer.error);
    ReportSignIn(false);
    return;
  }
  try {
    const nlohmann::json reply = ParseAnswer(answer.body, SignInSource);
    auto session = RequireField<std::string>(reply, "session", SignInSource);
    if (session.empty()) ThrowFieldError(SignInSource, "session", "empty");
    KestroUser user{RequireField<int>(reply, "grade", SignInSource),
                    RequireField<bool>(reply, "is_test_user", SignInSource),
                    RequireField<std::string>(reply, "language", SignInSource)};
    // The last field that can throw is read before any member changes. A bad answer therefore
    // leaves the session, user and environment of the previous sign-in in place.
    environment_ = RequireField<std::string>(reply, "environment", SignInSource);
    session_ = std::move(session);
    user_ = std::move(user);
  } catch (const DataError& e) {
    Log::Error(e.what());
    ReportSignIn(false);
    return;
  }
  ReportSignIn(true);
}

void KestroSdk::ReportSignIn(bool wasSuccess) {
  // Runs a copy, so the callback may set another one while it runs. With none set, nothing is
  // called.
  if (const auto callback = onSignIn_) callback(wasSuccess);
}

void KestroSdk::RequestGameHandshake(std::function<void(const KestroHandshakeRawResult&)> callback) {
  if (!callback) return;
  if (session_.empty()) {
    // The platform is not asked: the 401 is made here and delivered from the loop, so the caller
    // sees the same order of events as with a real request.
    deferred_ += http_.Loop().After(0, [callback = std::move(callback)] {
      callback({401, R"({"error": "not signed in to Kestro: no session for the handshake"})", ""});
    });
    return;
  }
  // Finished calls are cleared when the next request is made, which keeps the list from growing
  // with every handshake.
  std::erase_if(handshakes_, [](const HttpCall& call) { return !call.Active(); });
  // The header takes the session as it is now; a later sign-in does not change a request already
  // made.
  handshakes_.push_back(http_.Post(baseUrl_ + "/platform/v1/handshake", "", {{"Authorization", "Bearer " + session_}},
                                   [callback = std::move(callback)](const HttpResponse& answer) {
                                     // Error statuses are passed on with their body like any other
                                     // answer. Without a connection the body is the error text
                                     // instead, which is plain text for the log rather than
                                     // something to parse.
                                     callback({static_cast<int>(answer.status),
                                               answer.ConnectionError() ? answer.error : answer.body,
                                               answer.Header("X-Correlation-Id")});
                                   }));
}

KestroHandshakeResult KestroSdk::ParseHandshake(const KestroHandshakeRawResult& raw) {
  // The status code is not looked at here. A body that is not the expected JSON, such as the
  // locally made 401, ends in a DataError.
  const nlohmann::json reply = ParseAnswer(raw.body, HandshakeSource);
  return {RequireField<int>(reply, "game_rc", HandshakeSource),
          RequireField<std::string>(reply, "message", HandshakeSource)};
}

}  // namespace engine
