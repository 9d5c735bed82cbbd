/*
 * Splits a message about several screens into single ones; the handler keeps the bus's address, so
 * the bus must outlive the relay.
 */
#include "game/screens/ScreensRelay.h"

#include "game/screens/ScreenMessages.h"

ScreensRelay::ScreensRelay(engine::Bus& bus)
    : _changeScreens(bus.Subscribe<ChangeScreensMessage>([bus = &bus](const ChangeScreensMessage& m) {
        for (const ScreenId id : m.screensId) bus->Publish(ChangeScreenMessage{id, m.enabled});
      })) {}
