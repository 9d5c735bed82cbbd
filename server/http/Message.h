#pragma once
// A request as the handlers see it and the answer they fill in, apart from how they travel.

#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method{};  // "GET", "POST", ...
  std::string path{};    // the target up to any "?", as sent
  std::string query{};   // after the "?"; empty when there is none
  std::vector<Header> headers{};
  std::string remoteAddress{};  // the peer's IP address, e.g. "127.0.0.1" or "::1"
  std::string body{};

  // The first value of the header, its name in any case; empty when there is none.
  std::string HeaderValue(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body{};
  std::string contentType{};      // none sent when empty
  std::vector<Header> headers{};  // beside Content-Type and Content-Length

  void SetContent(std::string content, std::string type);
  void SetHeader(std::string name, std::string value);
};

// Header names and some values compare without case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace server
