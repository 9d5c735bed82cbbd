/*
 * Parses a line as JSON, finds the member function for its "cmd" in a table and merges what that
 * returns into {"ok":true}. Handlers report failure by throwing, and Handle alone turns the
 * exception into an error answer. Commands that touch a node go through `finger_`, which looks it
 * up by path and presses it; the others act on the host, its frame loop or the log.
 */
#include "engine/automation/AutomationDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/ui/Describe.h"

namespace engine {
namespace {

// A command that cannot be carried out; its message is the answer's error.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "text" is present only for nodes of type "Text", and "rect" is an array in the order x, y, w, h.
nlohmann::ordered_json ToJson(const NodeInfo& info) {
  nlohmann::ordered_json node = {{"path", info.path},       {"name", info.name},
                                 {"type", info.type},       {"visible", info.visible},
                                 {"interactable", info.interactable}};
  if (info.type == "Text") node["text"] = info.text;
  node["rect"] = {info.rect.x, info.rect.y, info.rect.w, info.rect.h};
  return node;
}

// Zero is accepted: a wait with timeout 0 tests its condition once and moves no time.
double NonNegativeField(const nlohmann::json& command, std::string_view field, std::string_view cmd) {
  const auto value = RequireField<double>(command, field, cmd);
  if (value < 0) ThrowFieldError(cmd, field, "must not be negative");
  return value;
}

}  // namespace

// Both members refer to the host or its root, so the host must outlive the driver.
AutomationDriver::AutomationDriver(AutomationHost& host) : host_(host), finger_(host.Root()) {}

std::string AutomationDriver::Handle(std::string_view line) {
  using Handler = Reply (AutomationDriver::*)(const Json&);
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"advance", &AutomationDriver::Advance},
      {"wait", &AutomationDriver::Wait},
      {"tap", &AutomationDriver::Tap},
      {"press", &AutomationDriver::Press},
      {"release", &AutomationDriver::Release},
      {"swipe", &AutomationDriver::Swipe},
      {"key", &AutomationDriver::Key},
      {"tree", &AutomationDriver::Tree},
      {"get", &AutomationDriver::Get},
      {"screenshot", &AutomationDriver::Screenshot},
      {"save", &AutomationDriver::Save},
      {"log", &AutomationDriver::ReadLog},
      {"focus", &AutomationDriver::Focus},
      {"pause", &AutomationDriver::Pause},
      {"quit", &AutomationDriver::Quit},
  };
  Reply reply = {{"ok", true}};
  try {
    const Json command = ParseJson(line, "command");
    const auto cmd = RequireField<std::string>(command, "cmd", "command");
    const auto handler = handlers.find(cmd);
    if (handler == handlers.end()) throw CommandError("unknown cmd: " + cmd);
    // A handler returns either null or an object, since update merges keys. A bare `return {}` in
    // a handler gives null.
    const Reply result = (this->*handler->second)(command);
    if (!result.is_null()) reply.update(result);  // null: nothing to add to "ok"
  } catch (const std::exception& e) {
    // Replaces the whole reply, so an error answer carries no partial result.
    reply = {{"ok", false}, {"error", e.what()}};
  }
  // Texts from the game or the log may hold broken UTF-8; the answer must still be one JSON line.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `quit_` is tested before reading, so the lines after a quit command stay unread. A failed
// command does not end the loop or change the exit code.
int AutomationDriver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << Handle(line) << std::endl;  // flushed: the client waits for each answer
  }
  return 0;
}

AutomationDriver::Reply AutomationDriver::Advance(const Json& command) {
  host_.Loop().Advance(NonNegativeField(command, "seconds", "advance"));
  return Now();
}

AutomationDriver::Reply AutomationDriver::Wait(const Json& command) {
  const double timeout = NonNegativeField(command, "timeout", "wait");
  // Equal means both were given or neither.
  if (command.contains("visible") == command.contains("log")) {
    throw CommandError("wait: give either 'visible' with a path or 'log' with a text");
  }
  std::function<bool()> done;
  std::string awaited;
  if (command.contains("visible")) {
    const auto path = RequireField<std::string>(command, "visible", "wait");
    // Looks the node up afresh at each test, because it may be created or destroyed while frames
    // run; a pointer kept from the first lookup could dangle.
    done = [this, path] {
      const Node* node = Lookup(path);
      return node && node->ActiveInHierarchy();
    };
    awaited = "visible: " + path;
  } else {
    const auto text = RequireField<std::string>(command, "log", "wait");
    done = [text] { return Log::Contains(text); };
    awaited = "log: " + text;
  }
  ManualFrameLoop& loop = host_.Loop();
  const double end = loop.Time() + timeout;
  // The condition is tested before the time left, so it can hold at once or after the very last
  // step. With frames of 1/60 s, a timeout of 0.04 s runs two full frames and one of about 0.0067
  // s, then throws. The tolerance keeps a rounding remainder from becoming one more tiny frame.
  while (!done()) {
    const double left = end - loop.Time();
    if (left <= kTimeTolerance) throw CommandError(fmt::format("timeout after {} s waiting for {}", timeout, awaited));
    loop.Advance(std::min(kDefaultFrameStep, left));
  }
  return Now();
}

// Reachable throws before the finger moves, so a refused tap has no effect on the game.
AutomationDriver::Reply AutomationDriver::Tap(const Json& command) {
  finger_.Tap(Reachable(command, "tap"));
  return {};
}

// Leaves the pointer down, across later commands, until a release.
AutomationDriver::Reply AutomationDriver::Press(const Json& command) {
  finger_.pointer().Down(Finger::Centre(Reachable(command, "press")));
  return {};
}

AutomationDriver::Reply AutomationDriver::Release(const Json& command) {
  // Lifting the finger over something else is allowed: the press then ends without a click.
  const Vec2 centre = Finger::Centre(Require(command, "release"));
  // Both checks come before Up, so a release with a wrong path leaves the press held and can be
  // sent again.
  if (!finger_.pointer().Pressed()) throw CommandError("release: nothing is pressed");
  finger_.pointer().Up(centre);
  return {};
}

// The direction is case-sensitive: "left" is refused.
AutomationDriver::Reply AutomationDriver::Swipe(const Json& command) {
  const auto direction = RequireField<std::string>(command, "direction", "swipe");
  if (direction != "Left" && direction != "Right") {
    ThrowFieldError("swipe", "direction", "expected \"Left\" or \"Right\"");
  }
  host_.Swipe(direction);
  return {};
}

// With "root", that node is listed first if it is active, followed by what DescribeTree gives for
// it. Without it, the scene's root gets no entry from this function.
AutomationDriver::Reply AutomationDriver::Tree(const Json& command) {
  Reply nodes = Reply::array();
  const Node* root = &host_.Root();
  if (command.contains("root")) {
    const auto path = RequireField<std::string>(command, "root", "tree");
    root = Lookup(path);
    if (!root) throw CommandError("not found: " + path);
    if (root->ActiveInHierarchy()) nodes.push_back(ToJson(Describe(*root)));
  }
  for (const NodeInfo& info : DescribeTree(*root)) nodes.push_back(ToJson(info));
  return {{"nodes", std::move(nodes)}};
}

// Uses Require and not Reachable, so a node that is hidden or covered can still be inspected.
AutomationDriver::Reply AutomationDriver::Get(const Json& command) {
  return ToJson(Describe(Require(command, "get")));
}

AutomationDriver::Reply AutomationDriver::Screenshot(const Json& command) {
  const auto file = RequireField<std::string>(command, "file", "screenshot");
  if (file.empty()) ThrowFieldError("screenshot", "file", "must not be empty");
  if (!host_.Screenshot(file)) throw CommandError("screenshot not written: " + file);
  return {};
}

// Parsed and nested, so the client receives the save as JSON and not as an escaped string.
AutomationDriver::Reply AutomationDriver::Save(const Json&) {
  return {{"save", ParseJson(host_.SaveJson(), "save")}};
}

// The client passes the "next" of one answer as the "since" of the following one. If the last line
// read has index 7, "next" is 8. If nothing was read it stays at "since", except that a value
// beyond the log comes back to its end: 50 becomes 12 when the next index is 12.
AutomationDriver::Reply AutomationDriver::ReadLog(const Json& command) {
  const auto since = OptionalField<std::uint64_t>(command, "since", "log", 0);
  Reply lines = Reply::array();
  const std::vector<LogLine> logged = Log::Lines(since);
  for (const LogLine& line : logged) lines.push_back(line.text);
  // Taken from the lines read, so a line logged meanwhile is not skipped by the next call.
  const std::uint64_t next = logged.empty() ? std::min(since, Log::NextIndex()) : logged.back().index + 1;
  return {{"lines", std::move(lines)}, {"next", next}};
}

// Only an empty name is refused here; other names go to the host as they are.
AutomationDriver::Reply AutomationDriver::Key(const Json& command) {
  const auto name = RequireField<std::string>(command, "name", "key");
  if (name.empty()) ThrowFieldError("key", "name", "must not be empty");
  host_.Key(name);
  return {};
}

AutomationDriver::Reply AutomationDriver::Focus(const Json& command) {
  host_.Focus(RequireField<bool>(command, "value", "focus"));
  return {};
}

AutomationDriver::Reply AutomationDriver::Pause(const Json& command) {
  host_.Pause(RequireField<bool>(command, "value", "pause"));
  return {};
}

// The flag only keeps Run from reading another line, so this command still gets its answer.
AutomationDriver::Reply AutomationDriver::Quit(const Json&) {
  quit_ = true;
  host_.Quit();
  return {};
}

Node* AutomationDriver::Lookup(std::string_view path) { return finger_.Lookup(path); }

Node& AutomationDriver::Require(const Json& command, std::string_view cmd) {
  const auto path = RequireField<std::string>(command, "path", cmd);
  Node* node = Lookup(path);
  if (!node) throw CommandError("not found: " + path);
  return *node;
}

// An empty string from Unreachable means the node can be pressed; otherwise the text is the reason
// and becomes the answer's error.
Node& AutomationDriver::Reachable(const Json& command, std::string_view cmd) {
  Node& node = Require(command, cmd);
  if (std::string why = finger_.Unreachable(node); !why.empty()) throw CommandError(why);
  return node;
}

// Called after the loop has moved, so the client learns the time reached.
AutomationDriver::Reply AutomationDriver::Now() { return {{"time", host_.Loop().Time()}}; }

}  // namespace engine
