/*
 * Answers sign-ins and handshakes over HTTP from handlers that share one mutex-guarded set of maps
 * and counters. A sign-in stores or checks the device's secret and issues a session string; a
 * handshake looks that string up from its bearer header and answers with a token naming the
 * session's user. Tests steer the answers by refusing sign-ins, scripting a body or forgetting
 * sessions, and read back what happened through getters that lock and return copies.
 */
#pragma once
// The platform service's two endpoints, as the server documents them, on a loopback port: devices
// register on their first sign-in, sessions ask for handshakes, the game server always answers.

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/net/TestResponder.h"

namespace engine {

class FakePlatform {
 public:
  std::string Url() const { return responder_.Url(""); }

  // Counts distinct device ids, so signing in again, or failing with a wrong secret, leaves the
  // number as it was.
  int Registrations() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(devices_.size());
  }
  // The user of each successful sign-in, in order.
  std::vector<std::string> SignedInUsers() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
  }
  std::string LastSession() const {
    std::lock_guard lock(mutex_);
    return lastSession_;
  }
  // Refuses every sign-in with 401 while on.
  void RefuseSignIns(bool on) {
    std::lock_guard lock(mutex_);
    refuse_ = on;
  }
  // Answers sign-ins with this 200 body instead of the real one ("" for the real one).
  void AnswerSignInsWith(std::string body) {
    std::lock_guard lock(mutex_);
    scriptedAnswer_ = std::move(body);
  }
  // Devices stay registered: an old session gets 401 at its next handshake, but the same device
  // can still sign in as the same user.
  void ForgetSessions() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
  }

 private:
  struct Device {
    std::string secret;
    std::string userId;
  };

  static void Refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
  }

  void SignIn(const httplib::Request& request, httplib::Response& response) {
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no object
    // and so ends in the 400 below.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.value("device_id", nlohmann::json()).is_string() ||
        !body.value("device_secret", nlohmann::json()).is_string()) {
      return Refuse(response, 400, "malformed");
    }
    std::lock_guard lock(mutex_);
    // Checked before the refusal and before any device is stored, so a scripted answer wins over
    // both and registers nobody.
    if (!scriptedAnswer_.empty()) return response.set_content(scriptedAnswer_, "application/json");
    if (refuse_) return Refuse(response, 401, "sign-in refused");
    const std::string id = body["device_id"];
    const std::string secret = body["device_secret"];
    // try_emplace leaves a known id alone, so the first secret and user stand. The size is read
    // before the insertion: the first device becomes user-1.
    const auto device = devices_.try_emplace(id, Device{secret, "user-" + std::to_string(devices_.size() + 1)}).first;
    if (device->second.secret != secret) return Refuse(response, 401, "wrong device secret");
    // The counter makes each session new, the first being session-1-of-user-1; earlier sessions
    // stay valid.
    lastSession_ = "session-" + std::to_string(++sessionCount_) + "-of-" + device->second.userId;
    sessions_[lastSession_] = device->second.userId;
    signedIn_.push_back(device->second.userId);
    response.set_content(nlohmann::json{{"session", lastSession_},
                                        {"user_id", device->second.userId},
                                        {"grade", 2},
                                        {"is_test_user", false},
                                        {"language", "English"},
                                        {"environment", "SANDBOX"}}
                             .dump(),
                         "application/json");
  }

  void Handshake(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string authorization = request.get_header_value("Authorization");
    // "Bearer " is 7 characters long; a header without it counts as an unknown session.
    const auto session = authorization.starts_with("Bearer ") ? sessions_.find(authorization.substr(7))
                                                              : sessions_.end();
    if (session == sessions_.end()) return Refuse(response, 401, "unknown session");
    // The payload goes out as JSON text inside a JSON string, so a client has to parse twice to
    // reach the token.
    const nlohmann::json payload = {{"token", "game-token-of-" + session->second}, {"user_id", session->second}};
    response.set_header("X-Correlation-Id", "correlation-" + std::to_string(++handshakeCount_));
    response.set_content(nlohmann::json{{"game_rc", 200}, {"message", payload.dump()}}.dump(), "application/json");
  }

  // httplib runs the handlers on its own threads while the test reads; mutable lets the const
  // getters lock.
  mutable std::mutex mutex_;
  std::map<std::string, Device> devices_;
  std::map<std::string, std::string> sessions_;  // session -> user
  std::vector<std::string> signedIn_;
  std::string lastSession_;
  std::string scriptedAnswer_;
  bool refuse_ = false;
  int sessionCount_ = 0;
  int handshakeCount_ = 0;
  // Last, so that it stops before the state its handlers use goes.
  TestResponder responder_{[this](httplib::Server& routes) {
    routes.Post("/platform/v1/signin", [this](const auto& request, auto& response) { SignIn(request, response); });
    routes.Post("/platform/v1/handshake",
                [this](const auto& request, auto& response) { Handshake(request, response); });
  }};
};

}  // namespace engine
