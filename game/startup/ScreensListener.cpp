/*
 * Wraps each application notification in its own message type and publishes it at once, passing
 * the flag on unchanged.
 */
#include "game/startup/ScreensListener.h"

#include "game/core/StartupMessages.h"

void ScreensListener::OnApplicationFocus(bool focus) { _bus.Publish(ApplicationFocusMessage{focus}); }

void ScreensListener::OnApplicationPause(bool pause) { _bus.Publish(ApplicationPauseMessage{pause}); }

void ScreensListener::OnApplicationQuit() { _bus.Publish(ApplicationQuitMessage{}); }
