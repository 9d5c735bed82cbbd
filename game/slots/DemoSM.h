#pragma once
// Fetches the slot machine's combination table with a plain GET and keeps it once read. A failed
// download, or an answer that is not a valid table, leaves no table (and logs why).
//
//   DemoSM loader(loop, http, server.Url(settings.jsonURL));
//   loader.Start();
//   ... if (loader.Table()) ...

#include <optional>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "protocol/SlotTable.h"

class DemoSM {
 public:
  DemoSM(engine::FrameLoop& loop, engine::HttpClient& http, std::string url);

  void Start();
  const std::optional<SaveData>& Table() const { return _table; }

 private:
  engine::Routine Download();

  engine::FrameLoop& _loop;
  engine::HttpClient& _http;
  std::string _url;
  std::optional<SaveData> _table;
  engine::RoutineHandle _download;
};
