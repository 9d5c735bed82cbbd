/*
 * Shows the welcome offer and takes it from opening to claim or closing. The constructor builds
 * the nodes and fixed words, Construct hands over the services, and Init, which needs both, fills
 * in the offer and starts listening. A claim only publishes a request; the burst plays when
 * ShowOfferAnimationReward comes back over the bus. The ways of closing all go through Close.
 */
#include "game/offers/view/WelcomeOfferPrefab.h"

#include <utility>
#include <vector>

#include "game/offers/view/OfferPanel.h"
#include "game/offers/view/OfferRewardPrefab.h"
#include "game/screens/Style.h"

namespace {

constexpr engine::Vec2 kPanelSize{920, 1390};
// The rows run down the 1390 panel without touching: card 128 to 568, message 574 to 698, rewards
// 716 to 906, countdown 930 to 1000, claim 1026 to 1176, back 1206 to 1336. Changing one height
// means moving the rows below it.
constexpr float kCardTop = 128;
constexpr float kCardSize = 440;
constexpr float kMessageTop = 574;
constexpr engine::Vec2 kMessageSize{820, 124};
constexpr float kRewardsTop = 716;
constexpr float kCountdownTop = 930;
constexpr float kClaimTop = 1026;
constexpr engine::Vec2 kClaimSize{820, 150};
constexpr float kBackTop = 1206;
constexpr engine::Vec2 kBackSize{820, 130};

engine::Node& AddRoot(engine::Node& parent) {
  auto& root = parent.AddChild("WelcomeOfferPrefab");
  root.Stretch();
  return root;
}

engine::Image& AddCard(engine::Node& panel) {
  auto& card = panel.AddChild<engine::Image>("card", engine::Sprite{"Art/Offers/WelcomeCard.svg"});
  offerpanel::PlaceRow(card, kCardTop, {kCardSize, kCardSize});
  card.raycastTarget = false;
  return card;
}

engine::Text& AddMessage(engine::Node& panel) {
  auto& message = style::AddLabel(panel, "message", style::BodyFont, style::Mist);
  offerpanel::PlaceRow(message, kMessageTop, kMessageSize);
  return message;
}

engine::Node& AddRewardsArea(engine::Node& panel, std::string name) {
  auto& area = panel.AddChild(std::move(name));
  // Used for the rewards and for the start point lists alike, so that points and rows share one
  // centre. Four rewards take 750 of the 820 width.
  offerpanel::PlaceRow(area, kRewardsTop, {kMessageSize.x, OfferRewardPrefab::Size.y});
  return area;
}

}  // namespace

WelcomeOfferPrefab::WelcomeOfferPrefab(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(AddRoot(parent)),
      background(offerpanel::AddBackground(root)),
      panel(offerpanel::AddPanel(root, kPanelSize)),
      card(AddCard(panel)),
      title(offerpanel::AddTitle(panel)),
      message(AddMessage(panel)),
      rewardsContainer(AddRewardsArea(panel, "rewardsContainer")),
      countdownText(offerpanel::AddCountdownText(panel, kCountdownTop)),
      claimButton(offerpanel::AddRowButton(panel, "claimButton", kClaimTop, kClaimSize, style::Rose, bus, loop)),
      backButton(offerpanel::AddRowButton(panel, "backButton", kBackTop, kBackSize, style::Lilac, bus, loop)),
      animationContainer(offerpanel::AddAnimationContainer(root)),
      animationTarget(offerpanel::AddAnimationTarget(root)),
      animation(animationContainer, animationTarget, loop),
      _bus(bus),
      _title(title),
      _message(message),
      _countdownText(countdownText),
      _claimLabel(*claimButton.Find<engine::Text>("label")),
      _backLabel(*backButton.Find<engine::Text>("label")),
      countdown(loop, countdownText, [this](const std::string& left) {
        // The countdown passes in the time left as text, and it becomes the parameter of the
        // localized line.
        _countdownText.LocalizeWithKeyAndParams(offerpanel::CountdownKey, std::vector<std::string>{left});
      }) {
  // The ribbon is the panel's child, not the title, hence title.Parent().
  std::vector<const engine::Node*> order{&card, title.Parent(), &message, &rewardsContainer};
  // One list for each count from one to four; the list for three has its points at -190, 0 and
  // 190.
  for (int list = 0; list < 4; ++list) {
    auto& points = AddRewardsArea(panel, "animationStartPoints_" + std::to_string(list + 1));
    for (int i = 0; i <= list; ++i) {
      auto& point = points.AddChild("point_" + std::to_string(i));
      point.Place({0.5f, 0.5f}, OfferRewardPrefab::RowPosition(i, list + 1), {0, 0});
      animationStartPoints[static_cast<std::size_t>(list)].push_back(&point);
    }
    order.push_back(&points);
  }
  order.insert(order.end(), {&countdownText, &claimButton, &backButton});
  panel.SetChildOrder(order);
  // The burst flies over the panel.
  root.SetChildOrder({&background, &panel, &animationContainer, &animationTarget});
  offerpanel::SetUpBurst(animation);
  _title.SetLocalizationKey("Offers.Welcome.Title");
  _message.SetLocalizationKey("Offers.Welcome.Message");
  _claimLabel.SetLocalizationKey("Offers.Welcome.Claim");
  _backLabel.SetLocalizationKey("Offers.Back");
}

WelcomeOfferPrefab::~WelcomeOfferPrefab() {
  // The countdown's callback writes to countdownText, so it must stop before the nodes are
  // destroyed.
  countdown.Stop();
  root.Destroy();
}

void WelcomeOfferPrefab::Construct(const GameSettings& gameSettings, OffersController& offersController) {
  _gameSettings = &gameSettings;
  _offersController = &offersController;
  animation.Construct(gameSettings);
}

// Meant to be called once per view, after Construct, since each call adds its subscriptions again.
// The offer is copied because the claim and the burst use it later.
void WelcomeOfferPrefab::Init(const WelcomeOfferData& offer) {
  offerData = offer;
  // Done here and not in the constructor, because the scale depends on the size the root has on
  // the screen.
  offerpanel::Fit(panel, root);
  OfferRewardPrefab::Fill(rewardsContainer, offerData.rewards, *_gameSettings);
  // Both messages carry an offer type, so one generic filter serves them and keeps the chain
  // offer's messages out.
  const auto forThisOffer = [](const auto& m) { return m.offerContentType == OfferContentType::WelcomeOffer; };
  _subscriptions += _bus.Subscribe<ShowOfferAnimationReward>(
      forThisOffer, [this](const ShowOfferAnimationReward&) { OnShowOfferAnimationReward(); });
  _subscriptions += _bus.Subscribe<DisableOfferRequest>(forThisOffer, [this](const DisableOfferRequest&) { Close(); });
  _subscriptions += claimButton.onClick.Add([this] { OnClaim(); });
  _subscriptions += backButton.onClick.Add([this] { Close(); });
  countdown.Start(_offersController->GetEndDateTime(OfferContentType::WelcomeOffer));
}

void WelcomeOfferPrefab::OnClaim() {
  // The window may have ended since the view opened.
  if (!_offersController->IsOfferActive(OfferContentType::WelcomeOffer)) {
    Close();
    return;
  }
  // Nothing changes on the panel yet: the button stays until the reward message arrives.
  _bus.Publish(WelcomeOfferRewardRequest{.offerData = offerData});
}

void WelcomeOfferPrefab::OnShowOfferAnimationReward() {
  // A view taken off the screen lives on until the next frame and must not start a burst.
  if (!root.ActiveInHierarchy()) return;
  // The start points must be set before PlayAnimation, and are picked by the number of rewards so
  // that each copy starts over its row.
  animation.startPoints = ExplodeOfferRewardAnimation::PickStartPoints(animationStartPoints, offerData.rewards.size());
  animation.PlayAnimation(offerData.rewards, {});
  // The offer cannot be claimed again from this view, and its countdown has no more use; the back
  // button stays as the way out.
  claimButton.active = false;
  countdownText.active = false;
  countdown.Stop();
}

void WelcomeOfferPrefab::Close() {
  // Without this check a second call would publish the closing messages again and could shut an
  // offer opened since.
  if (!root.ActiveInHierarchy()) return;  // closed already, or taken off the screen
  countdown.Stop();
  offerpanel::Close(_bus);
}
