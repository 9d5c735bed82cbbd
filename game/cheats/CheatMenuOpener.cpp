/*
 * Turns two inputs, a key press and a quick run of taps on an unseen button, into the same bus
 * message that shows the cheat menu. The button is added to the hub's root while the members are
 * initialised, so a missing hub ends construction before anything is subscribed.
 */
#include "game/cheats/CheatMenuOpener.h"

#include <stdexcept>
#include <string>

#include "game/core/StartupMessages.h"
#include "game/screens/ScreenMessages.h"

namespace {

// Over the hub's top edge on the left, above the counters' icons (which begin 49 down) and left
// of the settings button.
constexpr engine::Vec2 kCornerSize{200, 46};

engine::Node& HubRoot(engine::Canvas& canvas) {
  engine::Node* hub = canvas.Find(ToString(ScreenId::Main));
  if (!hub) throw std::logic_error("CheatMenuOpener: the hub (Main) must be made first");
  return *hub;
}

engine::Button& AddCorner(engine::Node& hub) {
  auto& corner = hub.AddChild<engine::Button>("cheatMenuCorner");  // no look: nothing shows
  corner.Place({0, 0}, {0, 0}, kCornerSize);
  return corner;
}

}  // namespace

CheatMenuOpener::CheatMenuOpener(engine::Bus& bus, engine::FrameLoop& loop, engine::Canvas& canvas)
    : cornerButton(AddCorner(HubRoot(canvas))), _bus(bus), _loop(loop) {
  _subscriptions += cornerButton.onClick.Add([this] { OnCornerTap(); });
  // The first function is the filter: presses of other keys don't reach Open.
  _subscriptions += _bus.Subscribe<KeyPressedMessage>([](const KeyPressedMessage& m) { return m.key == Key; },
                                                      [this](const KeyPressedMessage&) { Open(); });
}

void CheatMenuOpener::OnCornerTap() {
  const double now = _loop.Time();
  // The new time goes in before the old ones are dropped, so the loop below can't empty the deque:
  // the newest entry's age is 0.
  _taps.push_back(now);
  while (now - _taps.front() > TapsWithin) _taps.pop_front();
  // Taps at 0, 1, 2, 3 and 3.5 leave four here, as the first is too old; one more at 4 makes five
  // and opens the menu.
  if (static_cast<int>(_taps.size()) < Taps) return;
  // Without this a sixth quick tap would ask for the menu again.
  _taps.clear();
  Open();
}

void CheatMenuOpener::Open() { _bus.Publish(ChangeScreenMessage{ScreenId::CheatMenu, true}); }
