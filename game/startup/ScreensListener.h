#pragma once
// Turns the application's focus, pause and quit notifications into bus messages. The app calls
// these as the operating system (or the automation driver) reports them.

#include "engine/bus/Bus.h"

class ScreensListener {
 public:
  explicit ScreensListener(engine::Bus& bus) : _bus(bus) {}

  void OnApplicationFocus(bool focus);
  void OnApplicationPause(bool pause);
  void OnApplicationQuit();

 private:
  engine::Bus& _bus;
};
