/*
 * Builds one gallery thumbnail as a tappable button with stacked pictures and a price button, and
 * dresses it for an item's status. Each helper adds one child and hands back a reference, which
 * the constructor stores; Init then only fills in and switches those children, so a thumbnail can
 * be set up again without rebuilding its nodes. The owner places the button, sets the price's icon
 * and decides on the indicator, none of which Init touches.
 */
#include "game/characters/ContentButton.h"

#include <string>
#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kLockSize = 120;
constexpr float kIndicatorSize = 84;
constexpr engine::Vec2 kOpenSize{200, 76};
constexpr float kOpenBottom = 18;
constexpr float kCostIconSize = 56;

// A picture over the whole thumbnail that leaves the taps to it.
engine::Image& AddCover(engine::Node& btn, std::string name, engine::Sprite sprite = {}) {
  auto& image = btn.AddChild<engine::Image>(std::move(name), std::move(sprite));
  image.Stretch();
  image.raycastTarget = false;
  return image;
}

engine::Image& AddVeil(engine::Node& btn) {
  auto& veil = AddCover(btn, "lockImage2");
  veil.color = style::Night.WithAlpha(0.72f);
  return veil;
}

engine::Image& AddLock(engine::Node& btn) {
  auto& lock = btn.AddChild<engine::Image>("lockImage", engine::Sprite{"Art/Gallery/Lock.svg"});
  lock.Place({0.5f, 0.5f}, {0, 0}, {kLockSize, kLockSize});
  lock.raycastTarget = false;
  return lock;
}

engine::Image& AddIndicator(engine::Node& btn) {
  auto& indicator = btn.AddChild<engine::Image>("indicator", engine::Sprite{"Art/Gallery/New.svg"});
  indicator.Place({1, 0}, {-8, 8}, {kIndicatorSize, kIndicatorSize});
  indicator.raycastTarget = false;
  return indicator;
}

ButtonScalable& AddOpenButton(engine::Node& btn, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& open = style::AddButton(btn, "openButton", bus, loop);
  open.anchorMin = open.anchorMax = {0.5f, 1};
  open.pivot = {0.5f, 0.5f};  // a press shrinks it about its middle
  // The pivot is the middle, so the centre goes 18 + 76 / 2 = 56 above the thumbnail's lower edge,
  // which leaves 18 free beneath the button.
  open.anchoredPosition = {0, -(kOpenBottom + kOpenSize.y / 2)};
  open.sizeDelta = kOpenSize;
  return open;
}

engine::Image& AddCostIcon(ButtonScalable& open) {
  auto& icon = open.AddChild<engine::Image>("costIcon");
  icon.Place({0, 0.5f}, {18, 0}, {kCostIconSize, kCostIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddCostText(ButtonScalable& open) {
  auto& cost = style::AddLabel(open, "costValueText", style::BodyFont);
  // Starts past the icon, at 18 + 56 + 8 = 82, and ends 18 short of the right edge: 100 of the
  // button's 200 are left for the number.
  cost.Stretch({18 + kCostIconSize + 8, 0}, {-18, 0});
  cost.bold = true;
  return cost;
}

}  // namespace

ContentButton::ContentButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : btn(parent.AddChild<ButtonScalable>(std::move(name), bus, loop)),
      preview(AddCover(btn, "preview")),
      blurImage(AddCover(btn, "blurImage", engine::Sprite{"Art/Gallery/ThumbnailBlur.svg"})),
      lockImage2(AddVeil(btn)),
      lockImage(AddLock(btn)),
      border(AddCover(btn, "border", engine::Sprite{"Art/Gallery/ThumbnailVideoBorder.svg"})),
      indicator(AddIndicator(btn)),
      openButton(AddOpenButton(btn, bus, loop)),
      costIcon(AddCostIcon(openButton)),
      costValueText(AddCostText(openButton)) {
  btn.sizeDelta = Size;
  btn.SetChildOrder({&preview, &blurImage, &lockImage2, &lockImage, &border, &indicator, &openButton});
  openButton.SetChildOrder({openButton.Find("background"), &costIcon, &costValueText});
  indicator.active = false;
}

void ContentButton::Init(const NpcContent& itemContent, GalleryContentStatus contentType, std::function<void()> action) {
  preview.sprite = itemContent.preview;
  costValue = itemContent.cost;
  costValueText.text = std::to_string(costValue);
  border.active = itemContent.Type == ContentType::Video;
  btn.interactable = contentType != GalleryContentStatus::Close;
  lockImage.active = lockImage2.active = contentType == GalleryContentStatus::Close;
  blurImage.active = openButton.active = contentType == GalleryContentStatus::NeedToBuy;
  // Drops the handlers of an earlier Init first; otherwise one tap would run both the old and the
  // new action.
  _clicks.Dispose();
  // The action is copied here because both buttons need it; only the last use may move it.
  _clicks += btn.onClick.Add(action);
  _clicks += openButton.onClick.Add(std::move(action));
}

ContentVideoButton::ContentVideoButton(engine::Node& parent, std::string name, engine::Bus& bus,
                                       engine::FrameLoop& loop)
    : ContentButton(parent, std::move(name), bus, loop),
      goldenBorder(btn.AddChild<engine::Image>("goldenBorder", engine::Sprite{"Art/Gallery/ThumbnailGoldenBorder.svg"})) {
  goldenBorder.Stretch();
  goldenBorder.raycastTarget = false;
  // goldenBorder was added after the base class had ordered the children, so the whole order is
  // given again: it lies above the locks and under the video border, the indicator and the price
  // button.
  btn.SetChildOrder(
      {&preview, &blurImage, &lockImage2, &lockImage, &goldenBorder, &border, &indicator, &openButton});
}
