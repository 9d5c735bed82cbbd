/*
 * Runs the GET as a routine on the frame loop and stores the parsed answer, so Table() stays empty
 * until a download has both arrived and parsed.
 */
#include "game/slots/DemoSM.h"

#include <exception>
#include <utility>

#include "engine/log/ClipForLog.h"
#include "engine/log/Log.h"
#include "engine/net/Fetch.h"

DemoSM::DemoSM(engine::FrameLoop& loop, engine::HttpClient& http, std::string url)
    : _loop(loop), _http(http), _url(std::move(url)) {}

void DemoSM::Start() { _download = _loop.Start(Download()); }

engine::Routine DemoSM::Download() {
  engine::HttpRequest request;
  request.url = _url;
  engine::HttpResponse response;
  co_await engine::Fetch(_http, std::move(request), response);
  if (!response.Succeeded()) {
    engine::Log::Error("Error Networking");
    engine::Log::Error(response.error);
    co_return;
  }
  try {
    // When the parser throws, the assignment is skipped and `_table` keeps what it held.
    _table = ParseSlotTable(response.body, "slot table from " + _url);
  } catch (const std::exception& error) {
    engine::Log::Error(engine::ClipForLog(error.what()));  // may quote the answer
  }
}
