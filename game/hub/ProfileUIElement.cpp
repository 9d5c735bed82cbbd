#include "game/hub/ProfileUIElement.h"

#include <utility>

#include "game/screens/ButtonScalable.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"

namespace {

constexpr float kCounterWidth = 258;
constexpr float kCounterHeight = 84;
constexpr float kCounterGap = 30;
constexpr float kBorder = 4;
constexpr float kIconSize = 94;  // taller than the pill, so the coin sits over its left end
constexpr float kIconOverhang = 34;
constexpr float kPlusSize = 60;
constexpr float kPlusInset = 12;
constexpr float kAmountFont = 40;

// A counter's pill: a dark rounded back, the icon overhanging its left end, the amount beside it.
TextSprite& AddCounter(engine::Node& pill, const char* icon) {
  auto& rim = pill.AddChild<engine::Image>("background");
  rim.Stretch();
  rim.color = style::Lilac;
  rim.cornerRadius = kCounterHeight / 2;
  rim.raycastTarget = false;
  auto& back = rim.AddChild<engine::Image>("fill");
  back.Stretch({kBorder, kBorder}, {-kBorder, -kBorder});
  back.color = style::Night.WithAlpha(0.9f);
  back.cornerRadius = kCounterHeight / 2 - kBorder;
  back.raycastTarget = false;
  auto& counter = pill.AddChild<TextSprite>("counter", kIconSize);
  counter.Stretch({-kIconOverhang, 0}, {-(kPlusSize + kPlusInset), 0});
  counter.Sprite(engine::Sprite{icon});
  counter.text.fontSize = kAmountFont;
  counter.text.shrinkToFit = true;  // plain amounts, however many digits
  return counter;
}

ButtonScalable& AddPlus(engine::Node& pill, std::string name, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& plus = pill.AddChild<ButtonScalable>(std::move(name), bus, loop);
  plus.Place({1, 0.5f}, {-kPlusInset / 2, 0}, {kPlusSize, kPlusSize});
  auto& icon = plus.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Plus.svg"});
  icon.Stretch();
  icon.raycastTarget = false;
  return plus;
}

// The pill at `index` from the left of the strip.
template <class T, class... Args>
T& AddPill(engine::Node& strip, std::string name, int index, Args&... args) {
  auto& pill = strip.AddChild<T>(std::move(name), args...);
  pill.Place({0, 0.5f}, {index * (kCounterWidth + kCounterGap), 0}, {kCounterWidth, kCounterHeight});
  return pill;
}

engine::Button& PillOf(TextSprite& counter) { return static_cast<engine::Button&>(*counter.Parent()); }

}  // namespace

ProfileUIElement::ProfileUIElement(std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : Node(std::move(name)),
      dollars(AddCounter(AddPill<ButtonScalable>(*this, "dollarsButton", 0, bus, loop), "Art/Icons/Money.svg")),
      crystals(AddCounter(AddPill<ButtonScalable>(*this, "crystalsButton", 1, bus, loop), "Art/Icons/Crystals.svg")),
      energy(AddCounter(AddPill<engine::Node>(*this, "energyCounter", 2), "Art/Icons/Energy.svg")),
      dollarsButton{&PillOf(dollars), &AddPlus(PillOf(dollars), "dollarsPlusButton", bus, loop)},
      crystalsButton{&PillOf(crystals), &AddPlus(PillOf(crystals), "crystalsPlusButton", bus, loop)},
      _bus(bus) {
  SetChildOrder({&PillOf(dollars), &PillOf(crystals), energy.Parent()});
  // A pill bottom to top: its back, the counter, the plus over the counter's end.
  PillOf(dollars).SetChildOrder({PillOf(dollars).Find("background"), &dollars, dollarsButton.back()});
  PillOf(crystals).SetChildOrder({PillOf(crystals).Find("background"), &crystals, crystalsButton.back()});
  sizeDelta = {3 * kCounterWidth + 2 * kCounterGap, kCounterHeight};
  // Energy has no plus: its counter text runs to the pill's end.
  energy.Stretch({-kIconOverhang, 0}, {-kPlusInset, 0});
}

void ProfileUIElement::Start() {
  const auto openBank = [this](engine::Button* button, ResourceType type) {
    _subscriptions += button->onClick.Add([this, type] {
      _bus.Publish(ShowBankOffersMessage{type, BankSourceId});
      _bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
    });
  };
  for (engine::Button* button : dollarsButton) openBank(button, ResourceType::Money);
  for (engine::Button* button : crystalsButton) openBank(button, ResourceType::Crystals);
}
