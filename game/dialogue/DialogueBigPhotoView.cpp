#include "game/dialogue/DialogueBigPhotoView.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/log/Log.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueLook.h"
#include "game/screens/Style.h"

namespace {

constexpr engine::Vec2 kPhotoSize{900, 1200};  // portrait 3:4, as the pictures are drawn
constexpr float kPhotoCentreY = -150;
constexpr float kFramePadding = 20;
constexpr float kReplyHeight = 170;
constexpr engine::Vec2 kBuySize{640, 160};
constexpr float kBuyBottom = 60;
constexpr float kBackSize = 130;
constexpr engine::Vec2 kCrystalsSize{300, 110};
constexpr float kIconSize = 84;
constexpr const char* kCrystalsIcon = "Art/Icons/Crystals.svg";

engine::Image& AddBackground(engine::Node& parent) {
  auto& background = parent.AddChild<engine::Image>("fullSizeContentBackground");
  background.Stretch();
  background.color = style::Night;  // the photo alone, nothing of the screen beneath
  return background;
}

engine::Node& AddPhotoInterface(engine::Node& parent) {
  auto& photoInterface = parent.AddChild("photoInterface");
  photoInterface.Stretch();
  auto& frame = style::AddPanel(photoInterface, "frame");
  frame.Place({0.5f, 0.5f}, {0, kPhotoCentreY},
              {kPhotoSize.x + 2 * kFramePadding, kPhotoSize.y + 2 * kFramePadding});
  return photoInterface;
}

// A video's slow zoom and pan stay inside the photo's place.
class PhotoViewport : public engine::Node {
 public:
  using Node::Node;
  bool ClipsChildren() const override { return true; }
};

engine::Node& AddContainer(engine::Node& photoInterface) {
  auto& container = photoInterface.AddChild<PhotoViewport>("fullSizeContainer");
  container.Place({0.5f, 0.5f}, {0, kPhotoCentreY}, kPhotoSize);
  return container;
}

engine::Text& AddGirlText(engine::Node& photoInterface) {
  auto& bubble = photoInterface.AddChild("bigPhotoGirlBubble");
  bubble.Place({0.5f, 0.5f}, {0, kPhotoCentreY + kPhotoSize.y / 2 + kFramePadding + 30 + kReplyHeight / 2},
               {kPhotoSize.x, kReplyHeight});
  dialogue_look::AddBubble(bubble, "image", dialogue_look::GirlBubble);
  return dialogue_look::AddBubbleText(bubble, "bigPhotoGirlText", dialogue_look::LineFont, style::Ink);
}

engine::Node& AddBuyContent(engine::Node& photoInterface) {
  auto& buyContent = photoInterface.AddChild("buyContent");
  buyContent.Place({0.5f, 1}, {0, -kBuyBottom}, kBuySize);
  return buyContent;
}

ButtonScalable& AddBuyButton(engine::Node& buyContent, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(buyContent, "buyContentButton", bus, loop);
  button.Stretch();
  return button;
}

// The price on the buy button's right: the crystal and the number.
engine::Text& AddCost(ButtonScalable& button) {
  auto& icon = button.AddChild<engine::Image>("icon", engine::Sprite{kCrystalsIcon});
  icon.Place({1, 0.5f}, {-190, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  auto& cost = style::AddLabel(button, "costPhotoText", style::ButtonFont);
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

ButtonScalable& AddBackButton(engine::Node& photoInterface, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& back = photoInterface.AddChild<ButtonScalable>("backButtonInBigPhoto", bus, loop);
  back.Place({0, 0}, {40 + kBackSize / 2, 60 + kBackSize / 2}, {kBackSize, kBackSize});
  back.pivot = {0.5f, 0.5f};
  auto& icon = back.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Back.svg"});
  icon.Stretch();
  icon.raycastTarget = false;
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

DialogueBigPhotoView::DialogueBigPhotoView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : fullSizeContentBackground(AddBackground(parent)),
      photoInterface(AddPhotoInterface(parent)),
      fullSizeContainer(AddContainer(photoInterface)),
      bigPhotoGirlText(AddGirlText(photoInterface)),
      buyContent(AddBuyContent(photoInterface)),
      buyContentButton(AddBuyButton(buyContent, bus, loop)),
      costPhotoText(AddCost(buyContentButton)),
      backButtonInBigPhoto(AddBackButton(photoInterface, bus, loop)),
      crystalsWidget(AddCrystalsWidget(parent)),
      crystalsText(AddCrystalsText(crystalsWidget)),
      _loop(loop),
      _buyLabel(AddBuyLabel(buyContentButton)) {
  // Bottom to top; the three outermost nodes are placed by the screen that holds the view.
  photoInterface.SetChildOrder({photoInterface.Find("frame"), &fullSizeContainer,
                                photoInterface.Find("bigPhotoGirlBubble"), &buyContent, &backButtonInBigPhoto});
  buyContentButton.SetChildOrder({buyContentButton.Find("background"), buyContentButton.Find("icon"), &costPhotoText,
                                  buyContentButton.Find("label")});
  _buyLabel.SetLocalizationKey("DialogueScreen.BuyPhoto");
  _subscriptions += backButtonInBigPhoto.onClick.Add([this] { Close(); });
  // The wallet can change under the view (the bank opens over it when crystals are short).
  _subscriptions += bus.Subscribe<ResourceChanged>(
      [](const ResourceChanged& m) { return m.ResourceType == ResourceType::Crystals; },
      [this](const ResourceChanged& m) { crystalsText.text = std::to_string(m.NewValue); });
  Close();
}

void DialogueBigPhotoView::Construct(NpcController& npcController, UserData& userData) {
  _npcController = &npcController;
  _userData = &userData;
}

void DialogueBigPhotoView::ShowContent(int index, const std::string& girlText) {
  const std::string characterId = _npcController->GetCurrentCharacterId();
  const auto content = _npcController->GetCharacterContent(characterId);
  if (index < 0 || index >= static_cast<int>(content.size())) {
    engine::Log::Error("Dialogue: " + characterId + " has no content item " + std::to_string(index));
    return;
  }
  const auto& item = content[static_cast<std::size_t>(index)];
  const bool needToBuy = item.Status == GalleryContentStatus::NeedToBuy;
  fullSizeContainer.DestroyChildren();
  auto& picture = fullSizeContainer.AddChild<engine::Image>("content", item.Item.content);
  picture.Stretch();
  _blurOverlay = &dialogue_look::AddBlurOverlay(fullSizeContainer, "blurOverlay", 260);
  _blurOverlay->active = needToBuy;
  bigPhotoGirlText.text = girlText;
  photoInterface.active = true;
  fullSizeContentBackground.active = true;
  crystalsWidget.active = needToBuy;
  buyContent.active = needToBuy;
  costPhotoText.text = std::to_string(item.Item.cost);
  if (item.Status == GalleryContentStatus::Open) ShowAnimatedContent(item.Item);
}

bool DialogueBigPhotoView::BuyContent(int index) {
  const std::string characterId = _npcController->GetCurrentCharacterId();
  if (!_npcController->BuyCharacterContent(characterId, index)) return false;
  if (_blurOverlay) _blurOverlay->active = false;
  buyContent.active = false;
  crystalsWidget.active = false;
  const auto content = _npcController->GetCharacterContent(characterId);
  const auto& item = content.at(static_cast<std::size_t>(index));
  if (item.Status == GalleryContentStatus::Open) ShowAnimatedContent(item.Item);
  return true;
}

void DialogueBigPhotoView::Close() {
  photoInterface.active = false;
  fullSizeContentBackground.active = false;
  crystalsWidget.active = false;
}

void DialogueBigPhotoView::RefreshCrystals() {
  crystalsText.text = std::to_string(_userData->Resources.Get(ResourceType::Crystals, false));
}

// A video moves only once it is opened, its loop playing on repeat; a photo stays as it is.
void DialogueBigPhotoView::ShowAnimatedContent(const NpcContent& item) {
  if (item.Type != ContentType::Video) return;
  const auto animated = _npcController->GetAnimatedNpcContent(_npcController->GetCurrentCharacterId(), item.id);
  if (!animated) return;
  fullSizeContainer.DestroyChildren();
  _blurOverlay = nullptr;
  auto& video = fullSizeContainer.AddChild<engine::SkeletonAnimation>("animatedContent", _loop, animated->animation);
  video.Stretch();
}
