/*
 * Builds the tutorial overlay and runs one step at a time on it. A start message leads to
 * ShowTutorial, which copies the step's record, places the bubble, the window and the four shades,
 * and gives the click listeners the copy. A click ends in OnTutorialClick, which stores done
 * flags, hides the overlay, publishes the end and starts the next step through the bus, so a chain
 * of steps comes back to ShowTutorial. Construct must run before a step is shown, since it sets
 * the settings and provider pointers the step code uses.
 */
#include "game/tutorial/TutorialScreen.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "game/screens/TransformsRegistry.h"
#include "game/tutorial/TutorialMessages.h"

namespace {

constexpr engine::Vec2 kBubbleSize{880, 300};
constexpr float kBubbleBorder = 6;
constexpr float kBubbleTextInset = 48;
constexpr float kFrameWidth = 8;
constexpr engine::Vec2 kPointerSize{150, 150};
// Used as a pivot on the 150-unit hand, this is about 25.8 right and 11.7 down from its top-left
// corner.
constexpr engine::Vec2 kFingertip{22.0f / 128, 10.0f / 128};  // where the finger touches, in the art
constexpr engine::Vec2 kPointerNudge{22, 26};                 // how far the hand bobs
constexpr double kPointerBobTime = 0.55;

engine::Image& AddShade(engine::Node& parent, std::string name) {
  auto& shade = parent.AddChild<engine::Image>(std::move(name));
  shade.raycastTarget = false;  // the background button takes the taps
  return shade;
}

// The window's gold frame: four bars along the mask's edges.
void AddFrame(engine::Node& mask) {
  const auto bar = [&mask](std::string name, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size) {
    auto& edge = mask.AddChild<engine::Image>(std::move(name));
    edge.anchorMin = anchorMin;
    edge.anchorMax = anchorMax;
    edge.sizeDelta = size;
    edge.color = style::Gold;
    edge.cornerRadius = kFrameWidth / 2;
    edge.raycastTarget = false;
  };
  // The anchors span an edge and the size is added to that span: on a mask 200 wide the horizontal
  // bars are 200 + 16 = 216 long, which closes the corners, while the side bars add nothing to the
  // height.
  bar("frameTop", {0, 0}, {1, 0}, {kFrameWidth * 2, kFrameWidth});
  bar("frameBottom", {0, 1}, {1, 1}, {kFrameWidth * 2, kFrameWidth});
  bar("frameLeft", {0, 0}, {0, 1}, {kFrameWidth, 0});
  bar("frameRight", {1, 0}, {1, 1}, {kFrameWidth, 0});
}

engine::Image& AddBubble(engine::Node& content) {
  auto& bubble = content.AddChild<engine::Image>("dialogueObject");
  bubble.sizeDelta = kBubbleSize;
  bubble.color = style::Rose;
  bubble.cornerRadius = style::PanelRadius;
  bubble.raycastTarget = false;  // taps go to the background beneath
  auto& inner = bubble.AddChild<engine::Image>("panel");
  // Inset by 6 on each side, the panel is 868 by 288 and leaves a rose rim; its radius shrinks by
  // the same 6 to keep that rim even around the corners.
  inner.Stretch({kBubbleBorder, kBubbleBorder}, {-kBubbleBorder, -kBubbleBorder});
  inner.color = style::Plum;
  inner.cornerRadius = style::PanelRadius - kBubbleBorder;
  inner.raycastTarget = false;
  return bubble;
}

engine::Text& AddHint(engine::Image& bubble) {
  auto& text = style::AddLabel(bubble, "dialogueText", style::BodyFont);
  // Leaves 880 - 2 * 48 = 784 units of width for the hint; the height is not inset.
  text.Stretch({kBubbleTextInset, 0}, {-kBubbleTextInset, 0});
  return text;
}

// The first node named `name` in the subtree of `root`, `root` included, inactive ones too.
engine::Node* FindInHierarchy(engine::Node& root, const std::string& name) {
  if (root.name == name) return &root;
  // The search goes depth first: a match deep under an earlier child wins over a direct child that
  // comes later.
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    if (engine::Node* found = FindInHierarchy(root.Child(i), name)) return found;
  }
  return nullptr;
}

engine::Vec2 Centre(const engine::Rect& rect) { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }

}  // namespace

TutorialScreen::TutorialScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Tutorial, bus, loop),
      backgroundButton(content.AddChild<engine::Button>("backgroundButton")),
      mask(content.AddChild<engine::Image>("mask")),
      maskButton(mask.AddChild<engine::Button>("maskButton")),
      pointer(content.AddChild<engine::Image>("pointer", engine::Sprite{"Art/Icons/Pointer.svg"})),
      dialogueObject(AddBubble(content)),
      localizeDialogueText(AddHint(dialogueObject)),
      _shadeTop(AddShade(backgroundButton, "shadeTop")),
      _shadeBottom(AddShade(backgroundButton, "shadeBottom")),
      _shadeLeft(AddShade(backgroundButton, "shadeLeft")),
      _shadeRight(AddShade(backgroundButton, "shadeRight")) {
  // Bottom to top: the dim that takes every other tap, the window on the target, the hand, the bubble.
  content.SetChildOrder({&backgroundButton, &mask, &pointer, &dialogueObject});
  backgroundButton.SetChildOrder({&_shadeTop, &_shadeBottom, &_shadeLeft, &_shadeRight});
  backgroundButton.Stretch();
  // Anchored to the overlay's top-left corner, so anchoredPosition can take the result of ToLocal
  // as it is. The pointer is anchored the same way.
  mask.anchorMin = mask.anchorMax = {0, 0};
  mask.color = style::Gold.WithAlpha(0.12f);  // a faint light on the target
  mask.cornerRadius = kFrameWidth;
  mask.raycastTarget = false;  // the mask button takes the taps
  AddFrame(mask);
  maskButton.Stretch();
  pointer.anchorMin = pointer.anchorMax = {0, 0};
  // With the pivot on the fingertip, anchoredPosition is the point the finger touches and not the
  // picture's centre.
  pointer.pivot = kFingertip;
  pointer.sizeDelta = kPointerSize;
  pointer.raycastTarget = false;  // a tap on the hand lands in the window beneath
}

void TutorialScreen::Construct(TutorialSettings& tutorialSettings, TutorialProvider& tutorialProvider) {
  _tutorialSettings = &tutorialSettings;
  _tutorialProvider = &tutorialProvider;
  _subscriptions +=
      _bus.Subscribe<TutorialStartMessage>([this](const TutorialStartMessage& m) { ShowTutorial(m.tutorialType); });
}

void TutorialScreen::ShowTutorial(TutorialType tutorialType) {
  const TutorialData* found = _tutorialSettings->GetTutorialData(tutorialType);
  if (!found) return;
  const TutorialData data = *found;  // listeners keep their own copy
  Show();
  dialogueObject.active = data.isDialogueWindowActive;
  dialogueObject.anchoredPosition = data.dialaogueWindowPosition;
  localizeDialogueText.SetLocalizationKey(data.tutorialKey);
  ShowTutorialBackground(data.isBackgroundActive);
  ShowMaskWindow(data);
  AddBackgroundButtonListener(data.isBackgroundActive, data);
  AddMaskButtonListener(data.isMaskActive, data);
}

void TutorialScreen::ShowTutorialBackground(bool active) {
  // Only the colour changes here; where the shades lie is up to LayoutShade.
  for (engine::Image* shade : {&_shadeTop, &_shadeBottom, &_shadeLeft, &_shadeRight}) {
    shade->color = active ? activateColor : disableColor;
  }
  backgroundButton.interactable = active;
}

void TutorialScreen::ShowMaskWindow(const TutorialData& data) {
  mask.active = data.isMaskActive;
  pointer.active = data.isMaskActive;
  if (!data.isMaskActive) {
    // A hidden hand needs no bob, so the animation's handle is let go.
    _pointerAnimation = {};
    LayoutShade(std::nullopt);
    return;
  }
  // Both the target's centre and the authored maskWindowPosition are canvas points, so either one
  // goes through the same conversion.
  const engine::Vec2 position = ToLocal(TargetPosition(data));
  mask.sizeDelta = data.maskSize;
  mask.anchoredPosition = position;
  PointAt(position);
  // The position is the window's centre, while the rectangle starts at its top-left corner: centre
  // (500, 300) with size 200 by 100 starts at (400, 250).
  LayoutShade(engine::Rect{position.x - data.maskSize.x / 2, position.y - data.maskSize.y / 2, data.maskSize.x,
                           data.maskSize.y});
}

void TutorialScreen::AddBackgroundButtonListener(bool active, const TutorialData& data) {
  if (!active) return;
  // The listener of an earlier step goes first, so that a tap acts on the current record alone.
  backgroundButton.onClick.RemoveAll();
  // The lambda owns a copy of the record, because the one passed in is local to ShowTutorial and
  // gone by the time of the tap.
  _backgroundClick = backgroundButton.onClick.Add([this, data] { OnTutorialClick(data); });
}

void TutorialScreen::AddMaskButtonListener(bool active, const TutorialData& data) {
  if (!active) return;
  maskButton.onClick.RemoveAll();
  _maskClick = maskButton.onClick.Add([this, data] { OnTutorialClick(data); });
}

// The reactions to the end run before the next step starts; a reaction may start a step itself.
void TutorialScreen::OnTutorialClick(const TutorialData& data) {
  // Only the listed steps are marked, so a step that does not list itself stays not done. This
  // comes before the end message, so a reaction that checks IsTutorialShown sees the new flags.
  for (const TutorialType done : data.completeTutorials) _tutorialProvider->CompleteTutorial(done);
  // Hiding comes before the messages: a start published from one of them shows the overlay again,
  // and a later Hide would close that new step.
  Hide();
  OnHide();  // Hide is the view alone
  _bus.Publish(TutorialEndMessage{data.tutorialType});
  if (data.nextTutorialType != TutorialType::None) _bus.Publish(TutorialStartMessage{data.nextTutorialType});
  _bus.Publish(ButtonClickedMessage{});
}

// The bob loops without end, so it has to be let go when the overlay is hidden.
void TutorialScreen::OnHide() { _pointerAnimation = {}; }

// A target that is not registered, or has no descendant of that name, is an authoring mistake:
// it is logged and the window stays where the record says.
engine::Vec2 TutorialScreen::TargetPosition(const TutorialData& data) const {
  // The authored position is taken at once only when both keys are empty. A parentKey alone gives
  // that node's centre; with a childKey the search begins at the parent itself.
  if (data.parentKey.empty() && data.childKey.empty()) return data.maskWindowPosition;
  engine::Node* parent = TransformsRegistry::Get(data.parentKey);
  if (!parent) return data.maskWindowPosition;
  if (data.childKey.empty()) return Centre(parent->WorldRect());
  if (engine::Node* child = FindInHierarchy(*parent, data.childKey)) return Centre(child->WorldRect());
  engine::Log::Warning("Tutorial " + std::string(ToString(data.tutorialType)) + ": no " + data.childKey + " under " +
                       data.parentKey);
  return data.maskWindowPosition;
}

engine::Vec2 TutorialScreen::ToLocal(engine::Vec2 canvasPoint) const {
  const engine::Rect root = content.WorldRect();
  const float scale = content.WorldScale();
  // Takes off the overlay's corner, then undoes its scale: with the root at (100, 50) and scale 2,
  // canvas point (500, 250) becomes (200, 100). The scale must not be zero.
  return {(canvasPoint.x - root.x) / scale, (canvasPoint.y - root.y) / scale};
}

void TutorialScreen::LayoutShade(std::optional<engine::Rect> window) {
  const engine::Vec2 size = content.Size();
  if (!window) {
    // Without a window the top shade alone covers the whole overlay. It stays active in both
    // cases, which is why only the other three are switched.
    _shadeTop.Place({0, 0}, {0, 0}, size);
    for (engine::Image* shade : {&_shadeBottom, &_shadeLeft, &_shadeRight}) shade->active = false;
    return;
  }
  for (engine::Image* shade : {&_shadeBottom, &_shadeLeft, &_shadeRight}) shade->active = true;
  // The window is cut to the overlay, and bottom and right cannot fall below top and left, so no
  // shade gets a negative size. In a 1000 by 600 overlay, a window at (900, 250) of 200 by 100
  // gives left 900 and right 1000, and the right shade is 0 wide.
  const float top = std::clamp(window->y, 0.0f, size.y);
  const float bottom = std::clamp(window->y + window->h, top, size.y);
  const float left = std::clamp(window->x, 0.0f, size.x);
  const float right = std::clamp(window->x + window->w, left, size.x);
  // The top and bottom shades take the full width and the side ones only the band between them.
  // Overlapping shades would show as darker patches, since the dim can be translucent.
  _shadeTop.Place({0, 0}, {0, 0}, {size.x, top});
  _shadeBottom.Place({0, 0}, {0, bottom}, {size.x, size.y - bottom});
  _shadeLeft.Place({0, 0}, {0, top}, {left, bottom - top});
  _shadeRight.Place({0, 0}, {right, top}, {size.x - right, bottom - top});
}

// The hand rests on the window's centre and bobs towards it.
void TutorialScreen::PointAt(engine::Vec2 position) {
  pointer.anchoredPosition = position;
  // Each pass takes 0.55 seconds and Yoyo reverses every second one, so a full bob lasts 1.1
  // seconds. Storing the handle replaces the bob of the step before.
  _pointerAnimation = _loop.Play(engine::MoveTween(position + kPointerNudge, position, kPointerBobTime,
                                                   [this](engine::Vec2 at) { pointer.anchoredPosition = at; })
                                     .SetEase(engine::Ease::InOutSine)
                                     .SetLoops(-1, engine::LoopType::Yoyo));
}
