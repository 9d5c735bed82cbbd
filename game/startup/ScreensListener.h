#pragma once
// Turns the application's focus, pause and quit notifications into bus messages. The app calls
// these as the operating system (or the automation driver) reports them. It also relays
// ChangeScreensMessage as one ChangeScreenMessage per screen.

#include "engine/bus/Bus.h"
#include "game/screens/ScreensRelay.h"

class ScreensListener {
 public:
  explicit ScreensListener(engine::Bus& bus) : _bus(bus), _relay(bus) {}

  void OnApplicationFocus(bool focus);
  void OnApplicationPause(bool pause);
  void OnApplicationQuit();

 private:
  engine::Bus& _bus;
  ScreensRelay _relay;
};
