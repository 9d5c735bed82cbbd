#pragma once
// The Kestro publisher platform, as the game sees it: device sign-in, the user's facts and the game
// handshake, spoken over HTTP to the platform service (our server's /platform/v1 endpoints).
//
//   KestroSdk sdk(http, devicePreferences, platformUrl);
//   sdk.SetSignInCallback([&](bool wasSuccess) { ... });
//   sdk.Start();                                   // automatic sign-in with this device's identity
//   sdk.RequestGameHandshake([](const KestroHandshakeRawResult& raw) {
//     KestroHandshakeResult parsed = KestroSdk::ParseHandshake(raw);  // the game server's answer
//   });
//
// The device identity (an id and a secret) lives in the device preferences; the first start makes
// it and the first sign-in registers it. Callbacks run on the main thread, from the frame loop,
// never from inside the call that asked. The session is kept in memory only and never logged.

#include <functional>
#include <string>
#include <vector>

#include "engine/data/Preferences.h"
#include "engine/net/HttpClient.h"
#include "engine/time/TimeBag.h"

namespace engine {

struct KestroUser {
  int grade = 0;
  bool isTestUser = false;
  std::string language;
};

struct KestroHandshakeRawResult {
  int responseCode = 0;  // the platform's status; 0 when it could not be reached
  std::string body;      // the platform's answer, or why it could not be reached
  std::string correlationId;
};

struct KestroHandshakeResult {
  int game_rc = 0;  // the game server's status; 0 when the platform got no answer from it
  std::string message;
};

class KestroSdk {
 public:
  static constexpr const char* DeviceIdKey = "kestro.device_id";
  static constexpr const char* DeviceSecretKey = "kestro.device_secret";

  KestroSdk(HttpClient& http, Preferences& devicePreferences, std::string platformBaseUrl);

  // Called after each sign-in attempt.
  void SetSignInCallback(std::function<void(bool wasSuccess)> callback);
  // Signs in with this device's identity, making and saving one on the first start.
  void Start();
  // There is no page to show here: makes a new sign-in attempt. While an attempt is under way, its
  // result is the one that comes.
  void OpenSignInPage();

  // As of the latest successful sign-in; empty before the first.
  KestroUser User() const { return user_; }
  std::string EnvironmentName() const { return environment_; }
  bool IsStreaming() const { return false; }

  // Calls back exactly once (unless the SDK goes first). Without a session the answer is status 401.
  void RequestGameHandshake(std::function<void(const KestroHandshakeRawResult&)> callback);
  // Reads the game server's answer out of the platform's; throws DataError when the body is not
  // {"game_rc": <int>, "message": <string>}. The error never quotes the body.
  static KestroHandshakeResult ParseHandshake(const KestroHandshakeRawResult& raw);

 private:
  void SignIn();
  bool EnsureDeviceIdentity();
  void OnSignInAnswer(const HttpResponse& answer);
  void ReportSignIn(bool wasSuccess);

  HttpClient& http_;
  Preferences& preferences_;
  std::string baseUrl_;
  std::function<void(bool)> onSignIn_;
  HttpCall signIn_;
  std::vector<HttpCall> handshakes_;  // one per pending handshake
  TimeBag deferred_;                  // answers given without asking the platform
  std::string session_;
  KestroUser user_;
  std::string environment_;
};

}  // namespace engine
