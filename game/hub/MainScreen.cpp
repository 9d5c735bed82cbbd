/*
 * Fills the wallet counters from the stored wallet on show and from message values in between.
 * Construct must run before the first show, since OnShow dereferences the wallet.
 */
#include "game/hub/MainScreen.h"

namespace {

constexpr engine::Vec2 kProfileMargin{64, 54};  // in from the top-left corner

}  // namespace

MainScreen::MainScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Main, bus, loop),
      profileUIElements(content.AddChild<ProfileUIElement>("profileUIElements", bus, loop)),
      dollarsText(profileUIElements.dollars.text),
      crystalsText(profileUIElements.crystals.text),
      energyText(profileUIElements.energy.text) {
  // With anchors and pivot all at the top-left corner, the position below is the element's own
  // corner: 64 across, 54 down.
  profileUIElements.anchorMin = profileUIElements.anchorMax = profileUIElements.pivot = {0, 0};
  profileUIElements.anchoredPosition = kProfileMargin;
}

void MainScreen::Construct(UserData& userData) {
  _userData = &userData;
  _subscriptions += _bus.Subscribe<ResourceChanged>(
      [this](const ResourceChanged& m) { _counters.Show(m.ResourceType, m.NewValue); });
}

void MainScreen::Start() {
  BaseScreen::Start();
  profileUIElements.Start();
}

void MainScreen::OnShow() { _counters.ShowWallet(*_userData); }
