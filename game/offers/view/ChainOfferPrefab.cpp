/*
 * Builds the chain offer's view and runs its claim as a series of callbacks. Construct must come
 * before Init, which uses both pointers it stores. A tap on the first card publishes a request;
 * the ShowOfferAnimationReward message then starts the burst, followed by the fade, the move of
 * the column and the release of the next card. blockScreen doubles as the flag for a claim in
 * progress, and rewardLabels keeps the claimed card in front until the column has moved.
 */
#include "game/offers/view/ChainOfferPrefab.h"

#include <algorithm>
#include <utility>

#include "game/offers/view/OfferPanel.h"
#include "game/screens/Style.h"

namespace {

constexpr int kShownSteps = 4;  // the column's height, in cards
// Four cards have three gaps between them, so the height is four card heights plus 3 * 44 = 132.
constexpr float kColumnHeight =
    kShownSteps * OfferRewardLabel::Size.y + (kShownSteps - 1) * ChainOfferPrefab::LabelSpacing;
constexpr float kMessageTop = 122;
constexpr engine::Vec2 kMessageSize{820, 116};  // two lines
constexpr float kCountdownTop = 244;
constexpr float kColumnTop = 340;
// The panel's height follows from the rows: 340 above the column, the column, a gap of 40, the
// button's 130 and 50 below it. A change to kShownSteps therefore moves the button and resizes the
// panel too.
constexpr float kBackTop = kColumnTop + kColumnHeight + 40;
constexpr engine::Vec2 kBackSize{820, 130};
constexpr engine::Vec2 kPanelSize{920, kBackTop + kBackSize.y + 50};

// A node whose children show only within its rect: the column, as its cards move.
class ClipArea : public engine::Node {
 public:
  using Node::Node;
  // A fifth card starts below the container's edge and stays out of sight until the column moves
  // up.
  bool ClipsChildren() const override { return true; }
};

engine::Node& AddRoot(engine::Node& parent) {
  auto& root = parent.AddChild("ChainOfferPrefab");
  root.Stretch();
  return root;
}

engine::Text& AddMessage(engine::Node& panel) {
  auto& message = style::AddLabel(panel, "message", style::BodyFont, style::Mist);
  offerpanel::PlaceRow(message, kMessageTop, kMessageSize);
  return message;
}

engine::Node& AddLabelsContainer(engine::Node& panel) {
  auto& container = panel.AddChild<ClipArea>("labelsContainer");
  // A little wider than the cards, so a pressed button's spring never touches the edge.
  offerpanel::PlaceRow(container, kColumnTop, {OfferRewardLabel::Size.x + 40, kColumnHeight});
  return container;
}

engine::Image& AddBlockScreen(engine::Node& root) {
  auto& block = root.AddChild<engine::Image>("blockScreen");
  block.Stretch();
  block.color = style::Night.WithAlpha(0);  // unseen; it only takes the taps
  block.active = false;
  return block;
}

}  // namespace

// Members are initialised in the order the class declares them: root first, since the other nodes
// hang under it, and countdown after _countdownText, which its callback writes to.
ChainOfferPrefab::ChainOfferPrefab(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(AddRoot(parent)),
      background(offerpanel::AddBackground(root)),
      panel(offerpanel::AddPanel(root, kPanelSize)),
      title(offerpanel::AddTitle(panel)),
      message(AddMessage(panel)),
      countdownText(offerpanel::AddCountdownText(panel, kCountdownTop)),
      labelsContainer(AddLabelsContainer(panel)),
      backButton(offerpanel::AddRowButton(panel, "backButton", kBackTop, kBackSize, style::Lilac, bus, loop)),
      animationContainer(offerpanel::AddAnimationContainer(root)),
      animationTarget(offerpanel::AddAnimationTarget(root)),
      blockScreen(AddBlockScreen(root)),
      animation(animationContainer, animationTarget, loop),
      _bus(bus),
      _loop(loop),
      _title(title),
      _message(message),
      _countdownText(countdownText),
      _backLabel(*backButton.Find<engine::Text>("label")),
      countdown(loop, countdownText, [this](const std::string& left) {
        _countdownText.LocalizeWithKeyAndParams(offerpanel::CountdownKey, std::vector<std::string>{left});
      }) {
  // The title sits inside a ribbon, so the ribbon, its parent, is what takes a place among the
  // panel's children.
  panel.SetChildOrder({title.Parent(), &message, &countdownText, &labelsContainer, &backButton});
  // The burst flies over the panel; the cover takes the taps over everything.
  root.SetChildOrder({&background, &panel, &animationContainer, &animationTarget, &blockScreen});
  offerpanel::SetUpBurst(animation);
  _title.SetLocalizationKey("Offers.Chain.Title");
  _message.SetLocalizationKey("Offers.Chain.Message");
  _backLabel.SetLocalizationKey("Offers.Back");
}

ChainOfferPrefab::~ChainOfferPrefab() {
  // The tick writes to countdownText, a node under root, so it has to end before the tree goes.
  countdown.Stop();
  rewardLabels.clear();  // their cards before the tree they hang in
  root.Destroy();
}

void ChainOfferPrefab::Construct(const GameSettings& gameSettings, OffersController& offersController) {
  _gameSettings = &gameSettings;
  _offersController = &offersController;
  animation.Construct(gameSettings);
}

void ChainOfferPrefab::Init(const ChainOfferData& chain) {
  // The view keeps its own copy, so the caller's chain need not outlive this call.
  offerData = chain;
  offerpanel::Fit(panel, root);
  blockScreen.active = false;
  rewardLabels.clear();
  const int steps = static_cast<int>(offerData.steps.size());
  // A negative position starts at step 0. With five steps and position 2, cards are made for steps
  // 2, 3 and 4 and get the numbers 3, 4 and 5; a position of 5 or more makes no cards.
  for (int step = std::max(0, _offersController->GetBoughtOfferIndex(OfferContentType::ChainOffer)); step < steps;
       ++step) {
    auto label = std::make_unique<OfferRewardLabel>(labelsContainer, "OfferRewardLabel_" + std::to_string(step), _bus,
                                                    _loop);
    label->Construct(*_gameSettings);
    label->Init(offerData.steps[static_cast<std::size_t>(step)], step + 1);
    label->transitionSpeed = TransitionSpeed;
    // The arrow leads to the card below, so the chain's last step has none.
    label->arrowImage.active = step < steps - 1;
    rewardLabels.push_back(std::move(label));
  }
  LayoutLabels();
  if (!rewardLabels.empty()) MakeClaimable(*rewardLabels.front());

  const auto forThisOffer = [](const auto& m) { return m.offerContentType == OfferContentType::ChainOffer; };
  _subscriptions += _bus.Subscribe<ShowOfferAnimationReward>(
      forThisOffer, [this](const ShowOfferAnimationReward&) { OnShowOfferAnimationReward(); });
  _subscriptions += _bus.Subscribe<DisableOfferRequest>(forThisOffer, [this](const DisableOfferRequest&) { Close(); });
  _subscriptions += backButton.onClick.Add([this] { Close(); });
  // This countdown has no end action: at zero it only hides its text. Closing is left to
  // DisableOfferRequest, the back button or a claim made too late.
  countdown.Start(_offersController->GetEndDateTime(OfferContentType::ChainOffer));
}

// The handler keeps a reference to the card. That holds while the vector shifts its elements,
// because the cards are owned through pointers and stay where they are in memory.
void ChainOfferPrefab::MakeClaimable(OfferRewardLabel& label) {
  label.MakeClaimable([this, &label] { OnClaim(label); });
}

void ChainOfferPrefab::OnClaim(const OfferRewardLabel& label) {
  // The window may have ended since the view opened.
  if (!_offersController->IsOfferActive(OfferContentType::ChainOffer)) {
    Close();
    return;
  }
  // Nothing on the card changes yet; the claim plays only when ShowOfferAnimationReward arrives.
  _bus.Publish(FreeLabelRewardRequest{.offerData = label.offerData});
}

void ChainOfferPrefab::OnShowOfferAnimationReward() {
  // The message is ignored while the view is hidden, when no card is left, or while an earlier
  // claim still plays, so two claims never run over the same front card.
  if (!root.ActiveInHierarchy() || rewardLabels.empty() || blockScreen.active) return;
  blockScreen.active = true;
  OfferRewardLabel& first = *rewardLabels.front();
  first.MarkDone();
  // With the last step claimed the view is about to close, so the time left no longer matters.
  if (rewardLabels.size() == 1) {
    countdownText.active = false;
    countdown.Stop();
  }
  // Last: a claim that bursts nothing goes on from here at once.
  animation.startPoints = first.StartPoints();
  // The start points must be set before this call, which reads them as it creates the bursts.
  animation.PlayAnimation(first.offerData.rewards, [this] { AfterBurst(); });
}

void ChainOfferPrefab::AfterBurst() { rewardLabels.front()->FadeOut([this] { ModeLabels(); }); }

void ChainOfferPrefab::ModeLabels() {
  // From here the cards' positions belong to the move; LayoutLabels skips them until the flag is
  // cleared.
  for (const auto& label : rewardLabels) label->ignoreLayout = true;
  if (rewardLabels.size() == 1) {
    rewardLabels.front()->SmoothlyMoveToTarget([this] {
      rewardLabels.clear();
      blockScreen.active = false;
      Close();
    });
    return;
  }
  // The claimed card does not move, so three cards give 2 here, and the second arrival brings the
  // count to 0.
  _moving = rewardLabels.size() - 1;
  // Each card takes the place of the one above it. The targets are all read before any card
  // starts, since a card already moving would hand the next one a wrong position.
  for (std::size_t i = 1; i < rewardLabels.size(); ++i) {
    rewardLabels[i]->targetPosition = rewardLabels[i - 1]->root.anchoredPosition;
  }
  for (std::size_t i = 1; i < rewardLabels.size(); ++i) {
    rewardLabels[i]->SmoothlyMoveToTarget([this] {
      if (--_moving == 0) OnLabelsArrived();
    });
  }
}

void ChainOfferPrefab::OnLabelsArrived() {
  // The claimed card leaves only now, so the indices held during the move. ModeLabels comes here
  // with two or more cards, so a front card remains.
  rewardLabels.erase(rewardLabels.begin());
  blockScreen.active = false;
  MakeClaimable(*rewardLabels.front());
  // The flags are cleared before the layout, which would otherwise skip the cards. They land at
  // the tops 0, one card height plus 44, and so on, the places they have just moved to.
  for (const auto& label : rewardLabels) label->ignoreLayout = false;
  LayoutLabels();
}

void ChainOfferPrefab::LayoutLabels() {
  float top = 0;
  for (const auto& label : rewardLabels) {
    if (!label->ignoreLayout) {
      label->root.anchorMin = label->root.anchorMax = label->root.pivot = {0.5f, 0};
      label->root.anchoredPosition = {0, top};
    }
    // A skipped card still uses up its place, so the cards after it keep their distance from the
    // top.
    top += OfferRewardLabel::Size.y + LabelSpacing;
  }
}

void ChainOfferPrefab::Close() {
  if (!root.ActiveInHierarchy()) return;  // closed already, or taken off the screen
  countdown.Stop();
  offerpanel::Close(_bus);
}
