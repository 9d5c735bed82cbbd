/*
 * Shows one content item of a character over a backdrop and lets it be bought there. Show looks
 * the item up by character and index, remakes the picture and its blur, and switches the buy panel
 * and the crystals by status. Buy looks it up again, has NpcController make the purchase and
 * uncovers the picture. Both end in ShowAnimatedContent for an opened item, which swaps a video's
 * still for its animation. Construct must come before Show, Buy or RefreshCrystals, since these
 * use the pointers it stores; Layout and Close work without them.
 */
#include "game/characters/FullSizeContentView.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/log/Log.h"
#include "game/characters/ContentLook.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserData.h"
#include "game/screens/Style.h"

namespace {

// 900 x 1200 with 20 on every side gives a frame of 940 x 1240; in landscape 0.7 of that is 658 x
// 868.
constexpr engine::Vec2 kFrameSize{FullSizeContentView::PhotoSize.x + 2 * FullSizeContentView::FramePadding,
                                  FullSizeContentView::PhotoSize.y + 2 * FullSizeContentView::FramePadding};
constexpr const char* kFrameArt = "Art/Gallery/Frame.svg";
constexpr float kLockSize = 260;  // the blur's lock, over the photo's middle
// Landscape: the photo scaled to the shorter canvas, on its left, the buy panel on its right.
constexpr float kLandscapeScale = 0.7f;
// The frame is 658 wide here, so it ends at -250 + 329 = 79 right of the canvas's centre; the buy
// panel begins at 445 - 320 = 125, which leaves 46 between them. A change to the scale, to either
// centre or to kBuySize moves these edges.
constexpr engine::Vec2 kLandscapePhotoCentre{-250, 0};
constexpr engine::Vec2 kLandscapeBuyCentre{445, 0};
// Portrait: the buy panel along the bottom. The back button and the crystals keep to the top corners.
constexpr engine::Vec2 kBuySize{640, 160};
constexpr float kBuyBottom = 60;
constexpr float kBackSize = 130;
constexpr engine::Vec2 kCrystalsSize{300, 110};
// The crystal beside a price and in the wallet.
constexpr const char* kCrystalsIcon = "Art/Icons/Crystals.svg";
constexpr float kIconSize = 84;

engine::Image& AddBackground(engine::Node& parent) {
  auto& background = parent.AddChild<engine::Image>("fullSizeContentBackground");
  background.Stretch();
  background.color = style::Night;  // the photo alone, nothing of the screen beneath
  return background;
}

engine::Node& AddPanel(engine::Node& parent, const std::string& name) {
  auto& panel = parent.AddChild(name);
  panel.Stretch();
  return panel;
}

// A video's slow zoom and pan stay inside the photo's place.
class PhotoViewport : public engine::Node {
 public:
  using Node::Node;
  bool ClipsChildren() const override { return true; }
};

ButtonScalable& AddBuyButton(engine::Node& buyContent, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(buyContent, "buyContentButton", bus, loop);
  button.Stretch();
  return button;
}

// The price on the buy button's right: the crystal and the number.
engine::Text& AddCost(ButtonScalable& button, const std::string& name) {
  auto& icon = button.AddChild<engine::Image>("icon", engine::Sprite{kCrystalsIcon});
  icon.Place({1, 0.5f}, {-190, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  auto& cost = style::AddLabel(button, name, style::ButtonFont);
  // The left inset is counted from kBuySize: 640 - 140 = 500, which with 24 on the right leaves
  // 116 for the number. Layout keeps the panel at kBuySize in both orientations; another width
  // there would need new insets here.
  cost.Stretch({kBuySize.x - 140, 0}, {-24, 0});
  cost.align = engine::TextAlign::Left;
  cost.bold = true;
  return cost;
}

engine::Text& AddBuyLabel(ButtonScalable& button) {
  auto& label = style::AddLabel(button, "label", style::ButtonFont);
  label.Stretch({40, 0}, {-250, 0});
  label.bold = true;
  return label;
}

ButtonScalable& AddBackButton(engine::Node& panel, const std::string& name, engine::Bus& bus,
                              engine::FrameLoop& loop) {
  auto& back = style::AddRoundBackButton(panel, name, kBackSize, bus, loop);
  back.anchorMin = back.anchorMax = {0, 0};
  // Reckoned for a pivot in the button's middle: 40 + 65 = 105 across and 60 + 65 = 125 down, for
  // margins of 40 and 60.
  back.anchoredPosition = {40 + kBackSize / 2, 60 + kBackSize / 2};
  return back;
}

engine::Node& AddCrystalsWidget(engine::Node& parent) {
  auto& widget = style::AddPanel(parent, "crystalsWidget", style::Plum);
  widget.Place({1, 0}, {-40, 70}, kCrystalsSize);
  widget.cornerRadius = kCrystalsSize.y / 2;
  auto& icon = widget.AddChild<engine::Image>("icon", engine::Sprite{kCrystalsIcon});
  icon.Place({0, 0.5f}, {16, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return widget;
}

engine::Text& AddCrystalsText(engine::Node& widget) {
  auto& text = style::AddLabel(widget, "crystalsText", style::ButtonFont, style::Gold);
  text.Stretch({kIconSize + 32, 0}, {-24, 0});
  text.bold = true;
  return text;
}

}  // namespace

FullSizeContentView::FullSizeContentView(engine::Node& parent, const Names& names, engine::Bus& bus,
                                         engine::FrameLoop& loop)
    : fullSizeContentBackground(AddBackground(parent)),
      panel(AddPanel(parent, names.panel)),
      frame(panel.AddChild<engine::Image>("frame", engine::Sprite{kFrameArt})),
      fullSizeContainer(panel.AddChild<PhotoViewport>("fullSizeContainer")),
      buyContent(panel.AddChild("buyContent")),
      buyContentButton(AddBuyButton(buyContent, bus, loop)),
      costText(AddCost(buyContentButton, names.cost)),
      backButton(AddBackButton(panel, names.back, bus, loop)),
      crystalsWidget(AddCrystalsWidget(parent)),
      crystalsText(AddCrystalsText(crystalsWidget)),
      _loop(loop),
      _buyLabel(AddBuyLabel(buyContentButton)) {
  // Bottom to top; the three outermost nodes are placed by the screen that holds the view.
  panel.SetChildOrder({&frame, &fullSizeContainer, &buyContent, &backButton});
  // These children have no member of their own and are found by name, so "icon" must match the
  // name given in AddCost and "label" the one in AddBuyLabel, which has already run as the
  // initialiser of _buyLabel.
  buyContentButton.SetChildOrder({buyContentButton.Find("background"), buyContentButton.Find("icon"), &costText,
                                  buyContentButton.Find("label")});
  _buyLabel.SetLocalizationKey(names.buyLabelKey);
  _subscriptions += backButton.onClick.Add([this] { Close(); });
  // The wallet can change under the view (the bank opens over it when crystals are short).
  _subscriptions += bus.Subscribe<ResourceChanged>(
      [](const ResourceChanged& m) { return m.ResourceType == ResourceType::Crystals; },
      [this](const ResourceChanged& m) { crystalsText.text = std::to_string(m.NewValue); });
  Layout(OrientationType::Vertical);
  Close();
}

void FullSizeContentView::Construct(NpcController& npcController, UserData& userData) {
  _npcController = &npcController;
  _userData = &userData;
}

void FullSizeContentView::Layout(OrientationType orientation) {
  const bool horizontal = orientation == OrientationType::Horizontal;
  const float scale = horizontal ? kLandscapeScale : 1;
  const engine::Vec2 photoCentre = horizontal ? kLandscapePhotoCentre : engine::Vec2{0, PhotoCentreY};
  frame.Place({0.5f, 0.5f}, photoCentre, {kFrameSize.x * scale, kFrameSize.y * scale});
  // The photo shares the frame's centre and scale, so the border stays even all round: 20 in
  // portrait, 14 in landscape.
  fullSizeContainer.Place({0.5f, 0.5f}, photoCentre, {PhotoSize.x * scale, PhotoSize.y * scale});
  if (horizontal) {
    buyContent.Place({0.5f, 0.5f}, kLandscapeBuyCentre, kBuySize);
  } else {
    buyContent.Place({0.5f, 1}, {0, -kBuyBottom}, kBuySize);
  }
}

std::optional<GalleryContentStatus> FullSizeContentView::Show(const std::string& npcId, int index) {
  const auto content = _npcController->GetCharacterContent(npcId);
  if (index < 0 || index >= static_cast<int>(content.size())) {
    engine::Log::Error(npcId + " has no content item " + std::to_string(index) + " to show");
    return std::nullopt;
  }
  const auto& item = content[static_cast<std::size_t>(index)];
  const bool open = item.Status == GalleryContentStatus::Open;
  const bool needToBuy = item.Status == GalleryContentStatus::NeedToBuy;
  fullSizeContainer.DestroyChildren();
  auto& picture = fullSizeContainer.AddChild<engine::Image>("content", item.Item.content);
  picture.Stretch();
  // DestroyChildren took the previous overlay with it, so the pointer is replaced at once. The
  // overlay is made for an open item too, only hidden, and as the later child it lies over the
  // picture.
  _blurOverlay = &content_look::AddBlurOverlay(fullSizeContainer, "blurOverlay", kLockSize);
  _blurOverlay->active = !open;
  panel.active = true;
  fullSizeContentBackground.active = true;
  crystalsWidget.active = needToBuy;
  buyContent.active = needToBuy;
  costText.text = std::to_string(item.Item.cost);
  RefreshCrystals();
  // Comes last, because for an open video it destroys the picture and the overlay made above; when
  // there is no animation they stay, and the still is what is seen.
  if (open) ShowAnimatedContent(npcId, item.Item);
  return item.Status;
}

bool FullSizeContentView::Buy(const std::string& npcId, int index) {
  const auto content = _npcController->GetCharacterContent(npcId);
  if (index < 0 || index >= static_cast<int>(content.size())) return false;
  if (content[static_cast<std::size_t>(index)].Status != GalleryContentStatus::NeedToBuy) return false;
  // A refusal here returns before anything is hidden, so the blur, the price and the buy button
  // stay and the player can try again.
  if (!_npcController->BuyCharacterContent(npcId, index)) return false;
  // The pointer is null before the first Show and once a video's animation has taken the overlay's
  // place.
  if (_blurOverlay) _blurOverlay->active = false;
  buyContent.active = false;
  crystalsWidget.active = false;
  // The content was fetched before the purchase, so only Item is read from it now; its Status is
  // the one from before.
  ShowAnimatedContent(npcId, content[static_cast<std::size_t>(index)].Item);
  return true;
}

// Only hides the nodes: the picture or animation stays in fullSizeContainer until the next Show,
// and IsBlurred goes on answering for it.
void FullSizeContentView::Close() {
  panel.active = false;
  buyContent.active = false;
  fullSizeContentBackground.active = false;
  crystalsWidget.active = false;
}

void FullSizeContentView::RefreshCrystals() {
  crystalsText.text = std::to_string(_userData->Resources.Get(ResourceType::Crystals, false));
}

// A video moves only once it is opened, its loop playing on repeat; a photo stays as it is.
void FullSizeContentView::ShowAnimatedContent(const std::string& npcId, const NpcContent& item) {
  if (item.Type != ContentType::Video) return;
  const auto animated = _npcController->GetAnimatedNpcContent(npcId, item.id);
  if (!animated) return;
  fullSizeContainer.DestroyChildren();
  // The overlay was a child of the container and is gone; a pointer left here would dangle in Buy
  // and IsBlurred.
  _blurOverlay = nullptr;
  auto& video = fullSizeContainer.AddChild<engine::SkeletonAnimation>("animatedContent", _loop, animated->animation);
  video.Stretch();
}
