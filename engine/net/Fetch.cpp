#include "engine/net/Fetch.h"

#include <utility>

namespace engine {

Routine Fetch(HttpClient& http, HttpRequest request, HttpResponse& out) {
  bool done = false;
  // Declared after `done`, so a cancelled routine aborts the call before `done` goes.
  const HttpCall call = http.Send(std::move(request), [&](const HttpResponse& answer) {
    out = answer;
    done = true;
  });
  co_await WaitUntil([&done] { return done; });
}

}  // namespace engine
