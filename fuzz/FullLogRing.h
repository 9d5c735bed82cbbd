#pragma once
// The developer log keeps its last lines in a ring. While the ring fills, every logged line stays
// allocated, which libFuzzer takes for a leak and checks for after each input, a hundred times
// slower. Targets whose parser logs fill it first, out of sight, in LLVMFuzzerInitialize.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#include "engine/log/Log.h"

inline void FillLogRing() {
  std::fflush(stderr);
  const int console = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDERR_FILENO);
  for (std::size_t i = 0; i < engine::Log::RingCapacity; ++i) engine::Log::Info("fuzz: filling the log ring");
  std::fflush(stderr);
  dup2(console, STDERR_FILENO);
  close(nowhere);
  close(console);
}
