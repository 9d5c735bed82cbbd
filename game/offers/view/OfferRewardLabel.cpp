/*
 * Takes one card of the chain from locked to claimable to done, and then moves or fades it. The
 * constructor builds the whole node tree once; Init fills it, MakeClaimable and MarkDone switch
 * its parts on and off, and FadeOut and SmoothlyMoveToTarget work over several frames. Construct
 * must come before Init, which reads the game settings. Work that runs over time is kept in _time,
 * so the destructor can stop it before the nodes go.
 */
#include "game/offers/view/OfferRewardLabel.h"

#include <cmath>
#include <utility>

#include "game/offers/view/OfferRewardPrefab.h"
#include "game/screens/Style.h"

namespace {

constexpr float kInset = 24;
constexpr float kStepWidth = 170;
constexpr float kRewardsLeft = kInset + kStepWidth;
constexpr float kRewardsWidth = 380;
constexpr engine::Vec2 kClaimSize{244, 116};
// 840 - 24 - 122 = 694. The button, the lock and the done mark share this centre, so one can stand
// in another's place.
constexpr float kClaimCentre = OfferRewardLabel::Size.x - kInset - kClaimSize.x / 2;  // from the left edge
constexpr float kLockSize = 112;
constexpr float kDoneSize = 160;
constexpr float kArrowSize = 56;
constexpr float kArrowBelow = 22;  // the arrow's centre under the card, in the gap to the next one
constexpr float kStepFont = 40;
constexpr float kClaimFont = 42;

// The rewards' strip: left of the claim button, centred on the card's height.
void PlaceRewardsArea(engine::Node& node) {
  // The rewards container and the start point lists get this same rectangle, so a point and the
  // row with the same index and count coincide.
  node.Place({0, 0.5f}, {kRewardsLeft, 0}, {kRewardsWidth, OfferRewardPrefab::Size.y});
}

// Centred at `position` from the parent's `anchor` point.
void PlaceCentre(engine::Node& node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  node.Place(anchor, position, size);
  // Set after Place, so that `position` names the node's centre whatever the anchor is.
  node.pivot = {0.5f, 0.5f};
}

engine::Image& AddPicture(engine::Node& parent, std::string name, const char* sprite, engine::Vec2 anchor,
                          engine::Vec2 position, float size) {
  auto& picture = parent.AddChild<engine::Image>(std::move(name), engine::Sprite{sprite});
  PlaceCentre(picture, anchor, position, {size, size});
  picture.raycastTarget = false;
  return picture;
}

engine::Image& AddBackground(engine::Node& root) {
  auto& background = root.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Lilac;
  background.cornerRadius = style::ButtonRadius;
  background.raycastTarget = false;
  return background;
}

engine::Text& AddStepText(engine::Image& background) {
  auto& text = style::AddLabel(background, "stepText", kStepFont, style::Gold);
  text.Place({0, 0.5f}, {kInset, 0}, {kStepWidth, OfferRewardLabel::Size.y});
  text.bold = true;
  return text;
}

engine::Node& AddRewardsContainer(engine::Node& root) {
  auto& container = root.AddChild("rewardsContainer");
  PlaceRewardsArea(container);
  return container;
}

ButtonScalable& AddClaimButton(engine::Node& root, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(root, "claimButton", bus, loop);
  PlaceCentre(button, {0, 0.5f}, {kClaimCentre, 0}, kClaimSize);  // a pressed button shrinks about its centre
  return button;
}

engine::Text& AddClaimLabel(ButtonScalable& button) {
  auto& label = style::AddLabel(button, "label", kClaimFont);
  label.bold = true;
  return label;
}

}  // namespace

// The members are built in the order the class declares them, not the order written here. The
// background needs root, stepText needs the background and _claimLabel needs claimButton, so
// moving a declaration can make one use a reference that is not bound yet.
OfferRewardLabel::OfferRewardLabel(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : root(parent.AddChild(std::move(name))),
      background(AddBackground(root)),
      stepText(AddStepText(background)),
      rewardsContainer(AddRewardsContainer(root)),
      claimButton(AddClaimButton(root, bus, loop)),
      lockImage(AddPicture(root, "lockImage", "Art/Offers/Lock.svg", {0, 0.5f}, {kClaimCentre, 0}, kLockSize)),
      completedImage(AddPicture(root, "completedImage", "Art/Offers/Done.svg", {0, 0.5f}, {kClaimCentre, 0}, kDoneSize)),
      arrowImage(AddPicture(root, "arrowImage", "Art/Offers/Arrow.svg", {0.5f, 1}, {0, kArrowBelow}, kArrowSize)),
      _loop(loop),
      _stepText(stepText),
      _claimLabel(AddClaimLabel(claimButton)) {
  root.sizeDelta = Size;
  // The start points, one list per reward count, each point over its row.
  std::vector<const engine::Node*> order{&background, &rewardsContainer};
  // List 0 serves one reward and list 3 serves four. For two rewards the points stand at -95 and
  // 95 from the middle, just where Fill puts the rows.
  for (int list = 0; list < 4; ++list) {
    auto& points = root.AddChild("animationStartPoints_" + std::to_string(list + 1));
    PlaceRewardsArea(points);
    for (int i = 0; i <= list; ++i) {
      auto& point = points.AddChild("point_" + std::to_string(i));
      point.Place({0.5f, 0.5f}, OfferRewardPrefab::RowPosition(i, list + 1), {0, 0});
      animationStartPoints[static_cast<std::size_t>(list)].push_back(&point);
    }
    order.push_back(&points);
  }
  // The lock and the done mark over the button; the arrow over the gap to the next card.
  order.insert(order.end(), {&claimButton, &lockImage, &completedImage, &arrowImage});
  root.SetChildOrder(order);
  // What fades is a choice of pictures, not the whole card: MarkDone has already hidden the button
  // and the rewards, and MakeClaimable the lock.
  fadeOutImages = {&background, &completedImage, &arrowImage};
  _claimLabel.SetLocalizationKey(ClaimKey);
}

OfferRewardLabel::~OfferRewardLabel() {
  // The running fade and move use this card's nodes, so they must stop before the nodes are
  // destroyed; _time itself would only be destroyed after this body.
  _time.Clear();
  root.Destroy();
}

// Needs Construct first, since the settings pointer is dereferenced. The step is copied because
// StartPoints later counts its rewards. Rewards hidden by MarkDone and alphas lowered by FadeOut
// are left as they are.
void OfferRewardLabel::Init(const ChainOfferRewardData& step, int number) {
  offerData = step;
  lockImage.active = true;
  completedImage.active = false;
  claimButton.active = false;  // the lock stands in its place
  _stepText.LocalizeWithKeyAndParams(StepKey, std::vector<std::string>{std::to_string(number)});
  OfferRewardPrefab::Fill(rewardsContainer, step.rewards, *_gameSettings);
}

void OfferRewardLabel::MakeClaimable(std::function<void()> claim) {
  lockImage.active = false;
  claimButton.active = true;
  // The subscription is kept so that MarkDone can end it.
  _claim = claimButton.onClick.Add(std::move(claim));
}

void OfferRewardLabel::MarkDone() {
  completedImage.active = true;
  claimButton.active = false;
  rewardsContainer.active = false;
  _claim.Dispose();
}

// With an empty list `next` runs before this call returns; otherwise it runs when the tween
// completes, so a caller must be ready for both.
void OfferRewardLabel::FadeOut(std::function<void()> next) {
  if (fadeOutImages.empty()) {
    if (next) next();
    return;
  }
  std::vector<std::pair<engine::Image*, float>> faded;
  // Each picture fades from the alpha it has now, not from 1: one at 0.8 is at 0.6 a quarter of
  // the way through. The list is copied into the tween, so later changes to fadeOutImages do not
  // touch a running fade.
  for (engine::Image* image : fadeOutImages) faded.emplace_back(image, image->alpha);
  engine::Tween fade(0.f, 1.f, FadeDuration, [faded](float k) {
    for (const auto& [image, from] : faded) image->alpha = from * (1 - k);
  });
  fade.OnComplete(std::move(next));
  _time += _loop.Play(std::move(fade));
}

void OfferRewardLabel::SmoothlyMoveToTarget(std::function<void()> action) {
  _time += _loop.Start(MoveToTarget(std::move(action)));
}

// The action is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait. Target and speed are read anew each frame, so changing them
// redirects a move under way.
engine::Routine OfferRewardLabel::MoveToTarget(std::function<void()> action) {
  // Moving starts on the next frame, so the action (which may remove this label) never runs
  // while SmoothlyMoveToTarget is still keeping the move.
  co_await engine::NextFrame();
  for (;;) {
    const engine::Vec2 offset = targetPosition - root.anchoredPosition;
    const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
    // Ends the move within 0.00001 units of the target, which also keeps the division by the
    // distance below from meeting zero.
    if (distanceSquared < 1e-10f) break;
    const float step = transitionSpeed * static_cast<float>(_loop.DeltaTime());
    const float distance = std::sqrt(distanceSquared);
    // With 10 units to go and a step of 4, the card moves 4, then 4, then lands exactly on the
    // target because the 2 left are less than a step. It cannot overshoot, and the check above
    // ends the loop on the next frame.
    root.anchoredPosition = distance <= step ? targetPosition : root.anchoredPosition + offset * (step / distance);
    co_await engine::NextFrame();
  }
  // Kept last, so that no member is used after an action that may have removed the label.
  if (action) action();
}

const ExplodeOfferRewardAnimation::StartPoints& OfferRewardLabel::StartPoints() const {
  // Depends on the reward count in offerData, so Init has to come first.
  return ExplodeOfferRewardAnimation::PickStartPoints(animationStartPoints, offerData.rewards.size());
}
