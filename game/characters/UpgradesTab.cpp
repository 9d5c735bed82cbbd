/*
 * Builds a tab's button and icon, passes its taps on with the group's type, and recolours the
 * button as the selection changes.
 */
#include "game/characters/UpgradesTab.h"

#include <string>
#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 110;

}  // namespace

// The button comes first, as both the icon and the background are its children; the button's look
// must contain a node named "background".
UpgradesTab::UpgradesTab(engine::Node& parent, const IUpgradeGroup& settings, engine::Bus& bus,
                         engine::FrameLoop& loop)
    : button(style::AddButton(parent, std::string(ToString(settings.Type())), bus, loop, style::Lilac)),
      icon(button.AddChild<engine::Image>("icon", settings.Icon())),
      _background(*button.Find<engine::Image>("background")) {
  icon.Place({0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;  // the button takes the taps
}

std::unique_ptr<UpgradesTab> UpgradesTab::Instantiate(engine::Node& parent, const IUpgradeGroup& settings,
                                                      std::function<void(UpgradeType)> OnClick, engine::Bus& bus,
                                                      engine::FrameLoop& loop) {
  auto tab = std::make_unique<UpgradesTab>(parent, settings, bus, loop);
  // The handler holds its own copy of the type, so it never reads `settings` after this call.
  tab->_click = tab->button.onClick.Add([OnClick = std::move(OnClick), type = settings.Type()] { OnClick(type); });
  return tab;
}

// Touches this tab alone: whoever selects one must also deselect the previous one.
void UpgradesTab::SetSelected(bool selected) {
  button.interactable = !selected;
  _background.color = selected ? style::Rose : style::Lilac;
}
