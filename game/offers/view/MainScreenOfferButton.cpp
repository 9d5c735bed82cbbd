/*
 * Builds an offer's hub button, hidden at first, and ties its visibility to its countdown through
 * Show and Hide. When the window ends by itself only the countdown's text disappears; the button
 * stays until Hide is called, which is left to the owner's onEnded.
 */
#include "game/offers/view/MainScreenOfferButton.h"

#include <string>
#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 140;
// The icon's 140 and the timer's 48 take up 188 of the button's height of 190.
constexpr engine::Vec2 kTimerSize{150, 48};
constexpr float kTimerFont = 30;

const char* CardOf(OfferContentType type) {
  // Every type other than ChainOffer gets the welcome card, so a new type needs its own case here.
  return type == OfferContentType::ChainOffer ? "Art/Offers/ChainCard.svg" : "Art/Offers/WelcomeCard.svg";
}

ButtonScalable& AddButton(engine::Node& parent, OfferContentType type, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = parent.AddChild<ButtonScalable>(std::string(ToString(type)) + "Button", bus, loop);
  button.sizeDelta = MainScreenOfferButton::Size;
  button.active = false;
  return button;
}

engine::Image& AddIcon(engine::Node& button, OfferContentType type) {
  auto& icon = button.AddChild<engine::Image>("icon", engine::Sprite{CardOf(type)});
  icon.Place({0.5f, 0}, {0, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;  // the button takes the taps
  return icon;
}

engine::Image& AddTimerBackground(engine::Node& button) {
  auto& background = button.AddChild<engine::Image>("timerBackground");
  background.Place({0.5f, 1}, {0, 0}, kTimerSize);
  background.color = style::Night.WithAlpha(0.85f);
  // A radius of half the height, 24, makes the ends fully round.
  background.cornerRadius = kTimerSize.y / 2;
  background.raycastTarget = false;
  return background;
}

engine::Text& AddCountdownText(engine::Node& background) {
  auto& text = style::AddLabel(background, "countdownText", kTimerFont, style::Gold);
  text.bold = true;
  return text;
}

}  // namespace

// The countdown is declared last, so the text node it refers to exists by the time it is built.
MainScreenOfferButton::MainScreenOfferButton(engine::Node& parent, OfferContentType offerContentType,
                                             engine::Bus& bus, engine::FrameLoop& loop, std::function<void()> onEnded)
    : offerContentType(offerContentType),
      button(AddButton(parent, offerContentType, bus, loop)),
      icon(AddIcon(button, offerContentType)),
      timerBackground(AddTimerBackground(button)),
      countdownText(AddCountdownText(timerBackground)),
      countdown(
          loop, countdownText, [this](const std::string& left) { countdownText.text = left; }, std::move(onEnded)) {
  button.SetChildOrder({&icon, &timerBackground});
}

void MainScreenOfferButton::Show(engine::DateTime end) {
  // Activated before the start, because Start updates at once: for a window already over it runs
  // onEnded, and a Hide made there must not be undone afterwards.
  button.active = true;
  countdown.Start(end);
}

void MainScreenOfferButton::Hide() {
  // Stopping does not run onEnded, so hiding the button never reports the window as over.
  countdown.Stop();
  button.active = false;
}
