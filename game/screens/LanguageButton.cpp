/*
 * Builds a row of the language list from a styled button, a name label and a check mark. The
 * constructor makes the nodes and leaves the row unselected, then Init gives it a language, a text
 * key and a click action. SelectButton switches mark and background together, so the owner can
 * move the selection without making the rows again.
 */
#include "game/screens/LanguageButton.h"

#include <utility>

#include "engine/data/Format.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/Style.h"

namespace {

constexpr float kPadding = 48;
constexpr float kMarkSize = 88;

engine::Text& AddName(engine::Node& button) {
  auto& name = style::AddLabel(button, "localizationText", style::ButtonFont);
  // The right inset keeps the name clear of the mark: 48 + 88 = 136 units stay free on that side.
  name.Stretch({kPadding, 0}, {-kPadding - kMarkSize, 0});
  name.align = engine::TextAlign::Left;
  return name;
}

engine::Image& AddMark(engine::Node& button) {
  auto& mark = button.AddChild<engine::Image>("image", engine::Sprite{"Art/Icons/Check.svg"});
  mark.Place({1, 0.5f}, {-kPadding, 0}, {kMarkSize, kMarkSize});
  mark.raycastTarget = false;  // the row takes the taps
  return mark;
}

}  // namespace

LanguageButton::LanguageButton(engine::Node& container, engine::Bus& bus, engine::FrameLoop& loop)
    : button(style::AddButton(container, "LanguageButton", bus, loop, style::Lilac)),
      image(AddMark(button)),
      localizationText(AddName(button)),
      _background(*button.Find<engine::Image>("background")) {
  // Sets the child order outright, so it does not depend on the order in which the initialisers
  // made the nodes.
  button.SetChildOrder({&_background, &image, button.Find("localizationText")});
  SelectButton(false);
}

std::string LanguageButton::LocalizationKey(GameLanguage language) {
  return engine::Format("LanguageScreen.LanguageButton.{0}", ToString(language));
}

void LanguageButton::Init(bool isSelected, GameLanguage systemLanguage, std::function<void()> action) {
  language = systemLanguage;
  button.name = std::string(ToString(language));
  localizationText.SetLocalizationKey(LocalizationKey(language));
  SelectButton(isSelected);
  _click = button.onClick.Add(std::move(action));
}

void LanguageButton::SelectButton(bool active) {
  image.active = active;
  _background.color = active ? style::Rose : style::Lilac;
}
