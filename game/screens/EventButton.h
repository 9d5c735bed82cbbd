#pragma once
// A button that publishes an authored message on each click: the same `message` object every
// time, so changing it changes what later clicks send.
//
//   ScreenMessageButton openBank(bankButton, bus, {ScreenId::Bank, true});

#include <utility>

#include "engine/bus/Bus.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenMessages.h"

template <class T>
class EventButton {
 public:
  EventButton(const EventButton&) = delete;
  EventButton& operator=(const EventButton&) = delete;
  virtual ~EventButton() = default;

  T message;

 protected:
  EventButton(engine::Button& btn, engine::Bus& bus, T message)
      : message(std::move(message)),
        _click(btn.onClick.Add([this, bus = &bus] { bus->Publish(this->message); })) {}

 private:
  engine::Subscription _click;  // ends with this object, or harmlessly after the button
};

class ScreenMessageButton : public EventButton<ChangeScreenMessage> {
 public:
  ScreenMessageButton(engine::Button& btn, engine::Bus& bus, ChangeScreenMessage message)
      : EventButton(btn, bus, std::move(message)) {}
};

class ArrayScreensMessageButton : public EventButton<ChangeScreensMessage> {
 public:
  ArrayScreensMessageButton(engine::Button& btn, engine::Bus& bus, ChangeScreensMessage message)
      : EventButton(btn, bus, std::move(message)) {}
};
