#pragma once
// Opens web pages in the system browser. The window uses xdg-open; headless runs and tests keep a
// record instead, so that nothing outside the process ever starts.
//
//   XdgBrowserOpener browser;
//   browser.Open("http://127.0.0.1:8080/privacy");

#include <string>
#include <vector>

namespace engine {

class BrowserOpener {
 public:
  virtual ~BrowserOpener() = default;
  // Only http and https addresses are opened; anything else is refused with a logged error.
  virtual void Open(const std::string& url) = 0;
};

// Starts "xdg-open URL" with the address as its one argument, without a shell, and does not wait.
class XdgBrowserOpener final : public BrowserOpener {
 public:
  void Open(const std::string& url) override;
};

// Logs and records each page it was asked to open.
class RecordingBrowserOpener final : public BrowserOpener {
 public:
  void Open(const std::string& url) override;

  const std::vector<std::string>& Opened() const { return _opened; }

 private:
  std::vector<std::string> _opened;
};

// Whether `url` is an http or https address: the only kind handed to a browser.
bool IsWebAddress(const std::string& url);

}  // namespace engine
