#pragma once
// The automation line protocol: one JSON command in, one JSON answer out.
//
//   AutomationDriver driver(host);
//   driver.Handle(R"({"cmd":"tap","path":"Main//settingsButton"})");  // {"ok":true}
//   return driver.Run(std::cin, std::cout);                          // until quit or end of input
//
// Answers are {"ok":true,...} or {"ok":false,"error":"..."}; nothing a client sends makes the
// driver throw. Time moves only through `advance` and `wait`, in frames of 1/60 s.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/Finger.h"

namespace engine {

class AutomationDriver {
 public:
  explicit AutomationDriver(AutomationHost& host);

  // Runs one command line and gives its one-line answer.
  std::string Handle(std::string_view line);
  // Answers each line of `in` on `out` (blank lines are skipped) until `quit` or the end of
  // input. Returns the process exit code.
  int Run(std::istream& in, std::ostream& out);

  bool QuitRequested() const { return quit_; }

 private:
  using Json = nlohmann::json;
  using Reply = nlohmann::ordered_json;

  Reply Advance(const Json& command);
  Reply Wait(const Json& command);
  Reply Tap(const Json& command);
  Reply Press(const Json& command);
  Reply Release(const Json& command);
  Reply Swipe(const Json& command);
  Reply Key(const Json& command);
  Reply Tree(const Json& command);
  Reply Get(const Json& command);
  Reply Screenshot(const Json& command);
  Reply Save(const Json& command);
  Reply ReadLog(const Json& command);
  Reply Focus(const Json& command);
  Reply Pause(const Json& command);
  Reply Quit(const Json& command);

  // The node at `path`, or nullptr; the root itself is never a match (paths start below it).
  Node* Lookup(std::string_view path);
  // The node at the command's "path"; throws "not found: <path>".
  Node& Require(const Json& command, std::string_view cmd);
  // As Require, for a node a finger can press now: visible, interactable and on top at its centre.
  Node& Reachable(const Json& command, std::string_view cmd);
  Reply Now();

  AutomationHost& host_;
  Finger finger_;
  bool quit_ = false;
};

}  // namespace engine
