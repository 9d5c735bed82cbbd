/*
 * Checks that an address is a web address, then either starts xdg-open with it or records it. A
 * detached thread waits for the started process, so that it leaves no zombie and the caller is not
 * held up.
 */
#include "engine/platform/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

namespace {

bool Refused(const std::string& url) {
  if (IsWebAddress(url)) return false;
  Log::Error("not a web address, not opened: " + url);
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

void XdgBrowserOpener::Open(const std::string& url) {
  if (Refused(url)) return;
  std::string program = "xdg-open";
  std::string address = url;
  // The argument list needs writable strings and a null at its end, hence the local copies.
  std::array<char*, 3> argv{program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    Log::Error("cannot start xdg-open to open " + url);
    return;
  }
  // xdg-open returns as soon as the browser has the page; its status is of no interest.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void RecordingBrowserOpener::Open(const std::string& url) {
  if (Refused(url)) return;
  Log::Info("browser: " + url);
  _opened.push_back(url);
}

}  // namespace engine
