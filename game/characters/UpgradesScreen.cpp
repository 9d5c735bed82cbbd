/*
 * Shows the current character's upgrade groups as tabs with a list of rows each, and leads a
 * purchase over to the dialogue. Construct has to run before the first OnShow, which uses the
 * pointers it stores. Init rebuilds all tabs and rows on each show and after a successful
 * purchase; tabs and tabsContent hold them by UpgradeType, and OnTabClick decides which rows are
 * active. A buy button leads to OnPurchase, which either opens the bank or hides the sheet and
 * starts AfterPurchase to change screens after a delay.
 */
#include "game/characters/UpgradesScreen.h"

#include <string>
#include <utility>

#include "game/achievements/AchievementMessages.h"
#include "game/characters/CharacterMessages.h"
#include "game/core/CoreMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialPause.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

// Where the bank was opened from, for analytics: the character screens.
constexpr int kBankSource = 2;

constexpr float kSheetWidth = 1000;
constexpr float kMargin = 60;
constexpr float kGap = 24;
constexpr float kBackHeight = 140;
constexpr float kTabsHeight = 170;
constexpr float kContentHeightVertical = 640;
constexpr float kContentHeightHorizontal = 520;  // the landscape canvas is 1080 tall
constexpr float kListInset = 30;
constexpr float kRowHeight = 150;
constexpr float kRowGap = 20;
constexpr engine::Vec2 kTabSize{280, 130};
constexpr float kTabGap = 30;
constexpr engine::Vec2 kProfileSize{780, 130};

// Covers the whole content with alpha 0, so it is not seen. It starts inactive and is handed to
// StartTutorialAfterPause in OnShow.
engine::Image& AddBlockScreen(engine::Node& content) {
  auto& block = content.AddChild<engine::Image>("blockScreen");
  block.Stretch();
  block.color = engine::Color::Rgba(0, 0, 0, 0);
  block.active = false;
  return block;
}

}  // namespace

UpgradesScreen::UpgradesScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Upgrades, bus, loop),
      profileElements(style::AddPanel(content, "profileElements")),
      dollarsText(AddResourceCounter(profileElements, "dollarsText", moneySprite, 0)),
      crystalsText(AddResourceCounter(profileElements, "crystalsText", crystalsSprite, 1)),
      energyText(AddResourceCounter(profileElements, "energyText", energySprite, 2)),
      tabsContainer(style::AddPanel(content, "tabsContainer")),
      contentContainer(style::AddPanel(content, "contentContainer")),
      rowsView(contentContainer.AddChild<engine::ScrollView>("rowsView")),
      backButton(style::AddButton(content, "backButton", bus, loop)),
      blockScreen(AddBlockScreen(content)),
      _backLabel(menu::AddBackLook(backButton)) {
  // Bottom to top, the block last: it keeps every tap off while a purchase plays out.
  content.SetChildOrder({&profileElements, &tabsContainer, &contentContainer, &backButton, &blockScreen});
  // The counters are Text nodes inside their own parents; it is those parents that are children of
  // profileElements, so they are what gets ordered.
  profileElements.SetChildOrder({dollarsText.Parent(), crystalsText.Parent(), energyText.Parent()});
  rowsView.horizontal = false;
  rowsView.Stretch({kListInset, kListInset}, {-kListInset, -kListInset});
  _backLabel.SetLocalizationKey("UpgradesScreen.Back");
  // Hidden until Init, which shows it in landscape only.
  profileElements.active = false;
  Layout();
}

void UpgradesScreen::Construct(NpcController& npcController, UserData& userData, TutorialProvider& tutorialProvider,
                               GameSettings& gameSettings) {
  _npcController = &npcController;
  _userData = &userData;
  _tutorialProvider = &tutorialProvider;
  _gameSettings = &gameSettings;
  // The constructor laid the sheet out without settings, so it is done again now that the
  // orientation is known.
  Layout();
  _subscriptions += backButton.onClick.Add([this] {
    ReturnToMain();
    _bus.Publish(EnableMainUIMessage{});
  });
  _subscriptions += _bus.Subscribe<ResourceChanged>(
      [this](const ResourceChanged& m) { _counters.Show(m.ResourceType, m.NewValue); });
  // The upgrade step of the tutorial ends by buying the first beauty item for the player.
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(
      [](const TutorialEndMessage& m) { return m.tutorialType == TutorialType::UpgradeScreen; },
      [this](const TutorialEndMessage&) {
        // Looked up when the message arrives, because Init replaces the rows. UpgradeClick takes
        // the same way as a tap, money check included.
        const auto beauty = tabsContent.find(UpgradeType::Beauty);
        if (beauty != tabsContent.end() && !beauty->second.empty()) beauty->second.front()->UpgradeClick();
      });
}

// Without settings, as in the constructor's call, it takes portrait. The parts are stacked up from
// the bottom edge: the content starts at 60 + 140 + 24 = 224. The tabs start at 224 + 640 + 24 =
// 888 in portrait and at 224 + 520 + 24 = 768 in landscape, where they end at 938 and fit the 1080
// canvas.
void UpgradesScreen::Layout() {
  const bool horizontal = _gameSettings && _gameSettings->orientationType == OrientationType::Horizontal;
  // Portrait: a sheet along the bottom, the character above it. Landscape: along the right side.
  const engine::Vec2 anchor = horizontal ? engine::Vec2{1, 1} : engine::Vec2{0.5f, 1};
  const float x = horizontal ? -kMargin : 0;
  const float contentHeight = horizontal ? kContentHeightHorizontal : kContentHeightVertical;
  const float contentBottom = kMargin + kBackHeight + kGap;
  const float tabsBottom = contentBottom + contentHeight + kGap;
  // In landscape the anchor is the right edge, so half the difference in width is taken off to
  // centre the button under the wider sheet. In portrait the middle anchor does that already.
  backButton.Place(anchor, {x - (horizontal ? (kSheetWidth - menu::RowWidth) / 2 : 0), -kMargin},
                   {menu::RowWidth, kBackHeight});
  contentContainer.Place(anchor, {x, -contentBottom}, {kSheetWidth, contentHeight});
  tabsContainer.Place(anchor, {x, -tabsBottom}, {kSheetWidth, kTabsHeight});
  profileElements.Place({0, 0}, {kMargin, 40}, kProfileSize);
}

void UpgradesScreen::OnShow() {
  _counters.ShowWallet(*_userData);
  // Comes before the tutorial is started, so that the first gift's row exists and is registered as
  // its target.
  Init();
  _time += StartTutorialAfterPause(_loop, _bus, *_tutorialProvider, blockScreen, TutorialType::UpgradeScreen);
}

void UpgradesScreen::Clear() {
  // The rows and tabs go before their nodes: their texts must not outlive the nodes they write to.
  tabs.clear();
  tabsContent.clear();
  TransformExtensions::ClearChildren(tabsContainer);
  TransformExtensions::ClearChildren(rowsView.Content());
}

// Makes the screen anew from the controller's present state. It also turns the containers back on,
// since OnPurchase leaves them off.
void UpgradesScreen::Init() {
  _characterId = _npcController->GetCurrentCharacterId();
  tabsContainer.active = true;
  contentContainer.active = true;
  backButton.active = true;
  profileElements.active = _gameSettings->orientationType == OrientationType::Horizontal;
  Clear();

  const auto groups = _npcController->GetCharacterUpgrades(_characterId);
  // Each tab takes 280 + 30, with no gap after the last: three tabs are 3 * 310 - 30 = 900 wide.
  const float tabsWidth = static_cast<float>(groups.size()) * (kTabSize.x + kTabGap) - kTabGap;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const IUpgradeGroup& group = *groups[i].Item;
    const UpgradeType type = group.Type();
    auto tab = UpgradesTab::Instantiate(tabsContainer, group, [this](UpgradeType selected) { OnTabClick(selected); },
                                        _bus, _loop);
    // Centres the line of tabs: for three, the offsets are -310, 0 and 310.
    tab->button.Place({0.5f, 0.5f}, {static_cast<float>(i) * (kTabSize.x + kTabGap) - (tabsWidth - kTabSize.x) / 2, 0},
                      kTabSize);
    // The reference creates the list even for a group without items, so its tab opens an empty
    // page.
    auto& rows = tabsContent[type];
    for (const UpgradeItem& item : group.Upgrades()) {
      const auto status = static_cast<ButtonStatus>(_npcController->GetUpgradeElementStatus(item.caption));
      // The handler keeps its own copies: a purchase rebuilds the rows while the tap is running.
      auto row = UpgradesElement::Instantiate(
          rowsView.Content(), item, status, item.caption,
          [this, type, groupId = group.Id(), item = UpgradeItem(item)] { OnPurchase(type, groupId, item); }, _bus,
          _loop);
      auto& node = row->row;
      // The row is anchored to both sides of the list, so a width of 0 in sizeDelta means the full
      // width of the parent.
      node.anchorMin = {0, 0};
      node.anchorMax = {1, 0};
      node.pivot = {0.5f, 0};
      // The number of rows already added gives the place: 0, 170, 340 and so on. Each group counts
      // from 0, as only one group's rows are shown at a time.
      node.anchoredPosition = {0, static_cast<float>(rows.size()) * (kRowHeight + kRowGap)};
      node.sizeDelta = {0, kRowHeight};
      rows.push_back(std::move(row));
    }
    tabs[type] = std::move(tab);
  }
  // The tutorial points at the first gift, made anew with every show.
  const auto& beauty = tabsContent[UpgradeType::Beauty];
  _tutorialTarget = beauty.empty() ? nullptr
                                   : std::make_unique<TransformRegistrator>(
                                         beauty.front()->row, TutorialTargets::UpgradesFirstBeautyElement);
  // Needs all rows and tabs in place: it hides the rows of the other groups, which otherwise would
  // lie on top of these. A rebuild therefore returns to the beauty tab.
  OnTabClick(UpgradeType::Beauty);
}

// Switches pages without rebuilding: rows of all groups stay in the list and only their active
// flag changes.
void UpgradesScreen::OnTabClick(UpgradeType type) {
  for (const auto& [tabType, tab] : tabs) tab->SetSelected(tabType == type);
  std::size_t shown = 0;
  for (const auto& [rowsType, rows] : tabsContent) {
    for (const auto& row : rows) row->row.active = rowsType == type;
    if (rowsType == type) shown = rows.size();
  }
  // Five rows need 5 * 170 - 20 = 830. The test for zero keeps an empty group from getting a
  // height of -20.
  const float height = shown > 0 ? static_cast<float>(shown) * (kRowHeight + kRowGap) - kRowGap : 0;
  rowsView.SetContentSize({kSheetWidth - 2 * kListInset, height});
  rowsView.SetVerticalNormalizedPosition(1);  // from the top
}

void UpgradesScreen::OnPurchase(UpgradeType type, const std::string& groupId, const UpgradeItem& item) {
  // Too little money ends in the bank, before anything is bought or hidden.
  if (!_userData->Check(ResourceType::Money, item.price)) {
    _bus.Publish(ShowBankOffersMessage{.resourceType = ResourceType::Money, .bank_source_id = kBankSource});
    _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Bank, .enabled = true});
    return;
  }
  // The dialogue has advanced and the next content item is unlocked when this returns.
  if (_npcController->BuyGroupUpgrade(_characterId, type, item)) Init();
  // The character stays in view for the gift animation.
  tabsContainer.active = false;
  // The hiding must follow the Init above, which sets these same nodes active; the other way round
  // the sheet would cover the figure again.
  contentContainer.active = false;
  backButton.active = false;
  profileElements.active = false;
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Main, .enabled = false});
  _bus.Publish(UpgradeAchievementRequest{.characterId = _characterId, .upgradeId = groupId});
  _time += _loop.Start(AfterPurchase());
}

// A member coroutine: after the wait it still reaches _bus through this, so the screen must
// outlive it. The upgrades screen is turned off before the dialogue is turned on.
engine::Routine UpgradesScreen::AfterPurchase() {
  co_await engine::WaitSeconds(DialogueDelay);
  _bus.Publish(GlowEffectMessage{.active = false});
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Upgrades, .enabled = false});
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Dialogue, .enabled = true});
}
