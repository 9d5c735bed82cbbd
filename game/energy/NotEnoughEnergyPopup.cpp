/*
 * Builds the popup's node tree once, sizes it to the pack table and refills the list of packs on
 * every show. The constructor makes all that doesn't depend on the table; Construct then stores
 * the settings and the wallet and calls Layout, so it has to run before the first show. A tap on a
 * pack ends in OnPackClick, which either trades crystals for energy and closes the popup or sends
 * the player to the bank. Screen changes leave as bus messages.
 */
#include "game/energy/NotEnoughEnergyPopup.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/data/Format.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr float kIconSize = 200;  // the bolt stands over the panel's top edge
// Offsets run down from the panel's top edge: the title takes 110 to 210, the message 215 to 335,
// and the timer starts at 360.
constexpr float kTitleTop = 110;
constexpr float kTitleHeight = 100;
constexpr float kMessageTop = 215;
constexpr float kMessageHeight = 120;
constexpr float kWidgetTop = 360;
constexpr float kPacksTop = kWidgetTop + EnergyRecoveryTimerWidget::Size.y + 40;
constexpr float kPackGap = 24;
constexpr float kCloseGap = 40;
constexpr float kCloseHeight = 130;

engine::Image& AddBackground(engine::Node& content) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Dim;
  return background;
}

engine::Image& AddIcon(engine::Node& panel) {
  auto& icon = panel.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Energy.svg"});
  // The offset is -100 + 10 = -90, so the bolt reaches 90 above the panel's edge and 110 below it,
  // just where the title begins.
  icon.Place({0.5f, 0}, {0, -kIconSize / 2 + 10}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddMessage(engine::Node& panel) {
  auto& message = style::AddLabel(panel, "message", style::BodyFont, style::Mist);
  menu::PlaceRow(message, kMessageTop, {menu::RowWidth, kMessageHeight});
  return message;
}

// Where the bought energy goes, for analytics: "energy-50".
std::string PurchaseName(int rewardCount) {
  std::string resource(ToString(ResourceType::Energy));
  // The unsigned char parameter matters: std::tolower is undefined for a negative char.
  std::ranges::transform(resource, resource.begin(), [](unsigned char c) { return std::tolower(c); });
  return engine::Format("{0}-{1}", resource, rewardCount);
}

}  // namespace

// Members are initialized in the order the class declares them, so a node has to be declared
// before whatever is built on it: panel before its children, closeButton before _closeLabel.
NotEnoughEnergyPopup::NotEnoughEnergyPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::NotEnoughEnergy, bus, loop),
      background(AddBackground(content)),
      panel(style::AddPanel(content, "panel")),
      icon(AddIcon(panel)),
      energyRecoveryTimerWidget(panel.AddChild<EnergyRecoveryTimerWidget>("energyRecoveryTimerWidget", bus, loop)),
      viewsContainer(panel.AddChild("viewsContainer")),
      closeButton(style::AddButton(panel, "closeButton", bus, loop, style::Lilac)),
      title(menu::AddTitle(panel)),
      message(AddMessage(panel)),
      _title(title),
      _message(message),
      _closeLabel(style::AddLabel(closeButton, "label", style::ButtonFont)) {
  content.SetChildOrder({&background, &panel});  // the dim beneath the panel
  // The icon was added first but goes last here, so the panel's other children cannot cover it.
  panel.SetChildOrder({&title, &message, &energyRecoveryTimerWidget, &viewsContainer, &closeButton, &icon});
  // The label exists by now because _closeLabel's initializer created it under the close button.
  closeButton.Find<engine::Text>("label")->bold = true;
  _title.SetLocalizationKey("NotEnoughEnergy.Title");
  _message.SetLocalizationKey("NotEnoughEnergy.Message");
  _closeLabel.SetLocalizationKey("NotEnoughEnergy.Close");
  menu::PlaceRow(title, kTitleTop, {menu::RowWidth, kTitleHeight});
  energyRecoveryTimerWidget.Place({0.5f, 0}, {0, kWidgetTop}, EnergyRecoveryTimerWidget::Size);
}

void NotEnoughEnergyPopup::Construct(const GameSettings& gameSettings, UserData& userData,
                                     EnergyRecoveryProvider& energyRecoveryProvider) {
  _gameSettings = &gameSettings;
  _userData = &userData;
  energyRecoveryTimerWidget.Construct(energyRecoveryProvider, gameSettings);
  // The pack count is taken only here, while OnShow reads the table anew, so the number of packs
  // must not change after Construct.
  Layout(gameSettings.rouletteEnergyPurchaseDatas.size());
  _subscriptions += closeButton.onClick.Add([this] { _bus.Publish(ChangeScreenMessage{screenId, false}); });
}

// The panel grows with the pack table, the close button below the packs.
void NotEnoughEnergyPopup::Layout(std::size_t packs) {
  const float rows = static_cast<float>(packs);
  // Gaps lie between packs only: three packs take three heights plus 2 * 24 = 48. With no packs
  // the sum would be -24, which the max turns into 0.
  const float packsHeight = std::max(0.f, rows * EnergyItemView::Size.y + (rows - 1) * kPackGap);
  const float closeTop = kPacksTop + packsHeight + kCloseGap;
  panel.Place({0.5f, 0.5f}, {0, 0}, {menu::PanelWidth, closeTop + kCloseHeight + menu::BottomMargin});
  menu::PlaceRow(viewsContainer, kPacksTop, {EnergyItemView::Size.x, packsHeight});
  menu::PlaceRow(closeButton, closeTop, {menu::RowWidth, kCloseHeight});
}

void NotEnoughEnergyPopup::OnShow() {
  // The views go before their nodes: their texts must not outlive the nodes they write to.
  views.clear();
  TransformExtensions::ClearChildren(viewsContainer);
  const auto& packs = _gameSettings->rouletteEnergyPurchaseDatas;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    auto view = std::make_unique<EnergyItemView>(viewsContainer, "EnergyItemView_" + std::to_string(i), _bus, _loop);
    // Pack i starts i heights and i gaps down, so the last one ends exactly at the packsHeight
    // that Layout reserved.
    view->card.Place({0.5f, 0}, {0, static_cast<float>(i) * (EnergyItemView::Size.y + kPackGap)},
                     EnergyItemView::Size);
    // The handler holds its own copy of the pack, so it needs neither the loop's index nor the
    // table when the tap comes.
    view->Init(packs[i].rewardCount, packs[i].costCount, [this, pack = packs[i]] { OnPackClick(pack); });
    views.push_back(std::move(view));
  }
  energyRecoveryTimerWidget.OnEnable();
}

// Pairs with the OnEnable at the end of OnShow.
void NotEnoughEnergyPopup::OnHide() { energyRecoveryTimerWidget.OnDisable(); }

void NotEnoughEnergyPopup::OnPackClick(RouletteEnergyPurchaseData pack) {
  // The wallet is checked before anything is changed, so a pack the player cannot pay for leaves
  // both resources as they were.
  if (!_userData->Check(ResourceType::Crystals, pack.costCount)) {
    _bus.Publish(ShowBankOffersMessage{.resourceType = ResourceType::Crystals, .bank_source_id = BankSourceId});
    _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Bank, .enabled = true});
    return;
  }
  // Both halves of the trade are booked before any message goes out, so a listener cannot see the
  // crystals gone without the energy added.
  _userData->Resources.Add(ResourceType::Crystals, true, -pack.costCount);
  _userData->Resources.Add(ResourceType::Energy, true, pack.rewardCount);  // no cap: a pack may overfill
  _bus.Publish(ShowResourcesCount{});
  _bus.Publish(ChangeScreenMessage{.screenId = screenId, .enabled = false});
  AnalyticEventMessage spent{.analyticEventType = AnalyticEventType::SpentHardResource};
  spent.count = pack.costCount;
  spent.purchase = PurchaseName(pack.rewardCount);
  _bus.Publish(spent);
}
