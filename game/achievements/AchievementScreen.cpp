/*
 * Builds the achievement screen and fills it with one row per achievement logic. The constructor
 * makes the nodes and lays them out as portrait; Construct supplies the provider, settings and
 * wallet and lays them out again for the real orientation. Each OnShow then writes the wallet into
 * the counters and rebuilds the rows, so Construct has to come before the first show. Between
 * shows, wallet messages refresh the rows that exist.
 */
#include "game/achievements/AchievementScreen.h"

#include <algorithm>

#include "game/core/CoreMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ResourceCounters.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr engine::Vec2 kPortraitPanel{1000, 1820};
constexpr engine::Vec2 kLandscapePanel{1840, 1024};
constexpr float kMargin = 40;
constexpr float kTitleTop = 40;
constexpr float kTitleHeight = 130;
constexpr float kLandscapeTitleTop = 16;
constexpr float kLandscapeTitleHeight = 110;
constexpr engine::Vec2 kResourcesSize{900, 120};
constexpr float kBackHeight = 140;
constexpr float kLandscapeBackWidth = 620;
constexpr float kGap = 24;
constexpr float kRowGap = 16;
constexpr float kBurstRadius = 180;  // canvas units: the bursts spread well round the button
// Wider read-outs than the other screens', so that seven digits of money fit beside the icon.
constexpr float kCounterWidth = 280;
// Three counters of 280 with two gaps of 10 after this margin end at 890, just inside the 900 of
// kResourcesSize; widening one of these values means checking the sum again.
constexpr float kCounterLeft = 30;
constexpr float kCounterGap = 10;
constexpr float kCounterFont = 38;

engine::Node& AddAnimationContainer(engine::Node& content) {
  auto& container = content.AddChild("animationContainer");
  container.Stretch();
  return container;
}

// The counter's icon: where the pictures land and what pulses.
engine::Node& CounterIcon(engine::Text& counterText) { return *counterText.Parent()->Find("icon"); }

}  // namespace

// Members are initialised in the order of their declaration. The counters and the animation
// container must be declared before progressShow and explosionAnimation, which take references to
// them and to the counters' icons.
AchievementScreen::AchievementScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Achievement, bus, loop),
      background(style::AddDimmedBackground(content)),
      panel(style::AddPanel(content, "panel")),
      title(menu::AddTitle(panel)),
      resourcesPanel(style::AddPanel(panel, "resourcesPanel", style::Night)),
      dollarsText(AddResourceCounter(resourcesPanel, "dollarsText", moneySprite, 0)),
      crystalsText(AddResourceCounter(resourcesPanel, "crystalsText", crystalsSprite, 1)),
      energyText(AddResourceCounter(resourcesPanel, "energyText", energySprite, 2)),
      rowsView(panel.AddChild<engine::ScrollView>("rowsView")),
      backButton(style::AddButton(panel, "backButton", bus, loop)),
      animationContainer(AddAnimationContainer(content)),
      progressShow(dollarsText, crystalsText, energyText, bus, loop),
      explosionAnimation(animationContainer, CounterIcon(dollarsText), CounterIcon(crystalsText),
                         CounterIcon(energyText), bus, loop),
      _title(title),
      _backLabel(menu::AddBackLook(backButton)) {
  // The child order is stated outright here, so it does not hang on the order in which the members
  // were created.
  content.SetChildOrder({&background, &panel, &animationContainer});
  panel.SetChildOrder({&title, &resourcesPanel, &rowsView, &backButton});
  // AddResourceCounter gives back the text, so the counter's own node, the one to be ordered,
  // sized and moved, is the text's parent.
  resourcesPanel.SetChildOrder({dollarsText.Parent(), crystalsText.Parent(), energyText.Parent()});
  rowsView.horizontal = false;
  float left = kCounterLeft;
  // The left edges come out as 30, 320 and 610. Only x is changed; height and vertical position
  // stay as AddResourceCounter left them.
  for (engine::Text* text : {&dollarsText, &crystalsText, &energyText}) {
    text->fontSize = kCounterFont;
    text->Parent()->sizeDelta.x = kCounterWidth;
    text->Parent()->anchoredPosition.x = left;
    left += kCounterWidth + kCounterGap;
  }
  explosionAnimation.maxDistance = kBurstRadius;
  _title.SetLocalizationKey("AchievementScreen.Title");
  _backLabel.SetLocalizationKey("AchievementScreen.Back");
  // There are no settings yet, so Columns answers 1 and this is the portrait layout.
  Layout();
}

// To be called once: each call adds another back-button handler and another pair of bus
// subscriptions.
void AchievementScreen::Construct(AchievementsProvider& achievementsProvider, const GameSettings& gameSettings,
                                  UserData& userData) {
  _achievementsProvider = &achievementsProvider;
  _gameSettings = &gameSettings;
  _userData = &userData;
  progressShow.Construct(userData);
  explosionAnimation.Construct(gameSettings);
  // Repeated because the orientation is known only now.
  Layout();
  _subscriptions += backButton.onClick.Add([this] {
    ReturnToMain();
    _bus.Publish(EnableMainUIMessage{});
  });
  // Both handlers below take a copy of this lambda, so it may go out of scope. Before the first
  // show `views` is empty and a refresh does nothing.
  const auto refresh = [this] {
    for (const auto& view : views) view->UpdateView();
  };
  _subscriptions += _bus.Subscribe<ResourceEarnedMessage>([refresh](const ResourceEarnedMessage&) { refresh(); });
  _subscriptions += _bus.Subscribe<ResourceWastedMessage>([refresh](const ResourceWastedMessage&) { refresh(); });
}

// Also the test for orientation: Layout takes 2 as landscape. Missing settings count as portrait.
int AchievementScreen::Columns() const {
  return _gameSettings && _gameSettings->orientationType == OrientationType::Horizontal ? 2 : 1;
}

// Portrait: the counters under the title and the back button at the foot. Landscape (1080 tall):
// the counters and the back button share the foot, and the rows take two columns.
void AchievementScreen::Layout() {
  const bool horizontal = Columns() == 2;
  const engine::Vec2 size = horizontal ? kLandscapePanel : kPortraitPanel;
  panel.Place({0.5f, 0.5f}, {0, 0}, size);
  // Measured up from the panel's foot: 1820 - 40 - 140 = 1640 in portrait, 1024 - 40 - 140 = 844
  // in landscape.
  const float backTop = size.y - kMargin - kBackHeight;
  float rowsTop = 0;
  if (horizontal) {
    menu::PlaceRow(title, kLandscapeTitleTop, {menu::RowWidth, kLandscapeTitleHeight});
    rowsTop = kLandscapeTitleTop + kLandscapeTitleHeight + kGap;
    // The counters are 20 lower in height than the button, so they start 10 below its top, at 854,
    // and both share one middle line.
    menu::PlaceAt(resourcesPanel, {kMargin, backTop + (kBackHeight - kResourcesSize.y) / 2}, kResourcesSize);
    // PlaceCentred is given the middle of the button: x = 1840 - 40 - 310 = 1490, so it spans 1180
    // to 1800 and stays clear of the counters, which end at 940.
    menu::PlaceCentred(backButton, {size.x - kMargin - kLandscapeBackWidth / 2, backTop + kBackHeight / 2},
                 {kLandscapeBackWidth, kBackHeight});
  } else {
    menu::PlaceRow(title, kTitleTop, {menu::RowWidth, kTitleHeight});
    menu::PlaceRow(resourcesPanel, kTitleTop + kTitleHeight + kGap, kResourcesSize);
    // 40 + 130 + 24 + 120 + 24 = 338; in landscape, where no counters stand above the rows, the
    // same edge is at 150.
    rowsTop = kTitleTop + kTitleHeight + kGap + kResourcesSize.y + kGap;
    menu::PlaceRow(backButton, backTop, {menu::RowWidth, kBackHeight});
  }
  // The rows take what is left between rowsTop and a gap above the button: 920 by 1278 in
  // portrait, 1760 by 670 in landscape. ShowRows reads this width, so Layout must run before it.
  menu::PlaceAt(rowsView, {kMargin, rowsTop}, {size.x - 2 * kMargin, backTop - kGap - rowsTop});
}

void AchievementScreen::OnShow() {
  progressShow.UpdateTextValues();
  ShowRows();
}

void AchievementScreen::ShowRows() {
  // The rows go before their nodes: their texts must not outlive the nodes they write to.
  views.clear();
  TransformExtensions::ClearChildren(rowsView.Content());
  const int columns = Columns();
  // The gaps between columns are taken off before dividing: (1760 - 16) / 2 = 872 in landscape,
  // the full 920 in portrait.
  const float width = (rowsView.sizeDelta.x - static_cast<float>(columns - 1) * kRowGap) / static_cast<float>(columns);
  for (const auto& achievement : _achievementsProvider->mainAchievementsLogics) {
    const int index = static_cast<int>(views.size());
    auto view = std::make_unique<AchievementView>(rowsView.Content(), achievement->GetAchievementData().name, _bus,
                                                  _loop);
    menu::PlaceAt(view->row,
            {static_cast<float>(index % columns) * (width + kRowGap),
             static_cast<float>(index / columns) * (AchievementView::Height + kRowGap)},
            {width, AchievementView::Height});
    view->Initialize(*achievement, *_gameSettings, *_userData);
    views.push_back(std::move(view));
  }
  // Division rounded up, so a half-filled line still counts: 5 rows in two columns need (5 + 1) /
  // 2 = 3 lines.
  const int lines = (static_cast<int>(views.size()) + columns - 1) / columns;
  // The last line has no gap below it, hence the subtraction. With no achievements that would give
  // -16, which max lifts to 0.
  rowsView.SetContentSize(
      {rowsView.sizeDelta.x, std::max(0.f, static_cast<float>(lines) * (AchievementView::Height + kRowGap) - kRowGap)});
  rowsView.SetVerticalNormalizedPosition(1);  // from the top
}
