#pragma once
// Where the game server answers: set by the app at start (the in-process server, or --server),
// never authored.

#include <string>
#include <string_view>

struct ServerAddress {
  std::string baseUrl;  // "http://127.0.0.1:8080", with or without a trailing slash

  // A path ("/v1/time", "v1/time") joins the base; an absolute http(s) address is kept as it is.
  std::string Url(std::string_view pathOrUrl) const;
};
