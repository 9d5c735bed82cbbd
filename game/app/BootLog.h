#pragma once
// Writes the boot's milestones to the developer log with the game time they happened at, so a
// headless run reads as the sequence it went through. Payloads that carry tokens are never logged.

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"

class BootLog {
 public:
  BootLog(engine::Bus& bus, const engine::FrameLoop& loop);

 private:
  void Write(const std::string& what) const;

  const engine::FrameLoop& _loop;
  engine::DisposableBag _subscriptions;
};
