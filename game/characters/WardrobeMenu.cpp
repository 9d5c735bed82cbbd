/*
 * Lays out the wardrobe, makes one row per cloth in Start, and turns taps on the rows into
 * purchases and changes of clothes. Construct has to run before Start and the first show, as both
 * use the pointers it sets. A tap reaches OnItemButtonClicked, which goes by the row's status: a
 * cloth not yet owned goes through Buy, which ends in Equip, and an owned one goes to Equip
 * directly. Equip sends out an EquipMessage whose callback later brings the main screen back.
 */
#include "game/characters/WardrobeMenu.h"

#include <string>
#include <utility>

#include "game/achievements/AchievementMessages.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/characters/CharacterMessages.h"
#include "game/core/CoreMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"

namespace {

// Where the bank was opened from, for analytics: the character screens.
constexpr int kBankSource = 2;

constexpr float kSheetWidth = 1000;
constexpr float kMargin = 60;
constexpr float kGap = 24;
constexpr float kBackHeight = 140;
constexpr float kContentHeightVertical = 880;    // the title and four rows
constexpr float kContentHeightHorizontal = 600;  // the landscape canvas is 1080 tall
constexpr float kTitleHeight = 100;
constexpr float kListInset = 30;
constexpr float kRowHeight = 170;
constexpr float kRowGap = 20;
constexpr engine::Vec2 kResourcesSize{780, 130};

// Y runs downwards in this layout, so anchor 0 is the top edge: the title spans the container's
// full width, 10 below its top.
engine::Text& AddTitle(engine::Node& container) {
  auto& title = style::AddLabel(container, "title", style::TitleFont);
  title.anchorMin = {0, 0};
  title.anchorMax = {1, 0};
  title.pivot = {0.5f, 0};
  title.anchoredPosition = {0, 10};
  title.sizeDelta = {0, kTitleHeight};
  title.bold = true;
  return title;
}

}  // namespace

// The sprites are declared ahead of the panels and so exist by the time the counters take them;
// declared lower down, they would be used before being built.
WardrobeMenu::WardrobeMenu(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Wardrobe, bus, loop),
      resourcesPanel(style::AddPanel(content, "resourcesPanel")),
      dollarsText(AddResourceCounter(resourcesPanel, "dollarsText", moneySprite, 0)),
      crystalsText(AddResourceCounter(resourcesPanel, "crystalsText", crystalsSprite, 1)),
      energyText(AddResourceCounter(resourcesPanel, "energyText", energySprite, 2)),
      contentContainer(style::AddPanel(content, "contentContainer")),
      title(AddTitle(contentContainer)),
      rowsView(contentContainer.AddChild<engine::ScrollView>("rowsView")),
      backButton(style::AddButton(content, "backButton", bus, loop)),
      _title(title),
      _backLabel(menu::AddBackLook(backButton)) {
  content.SetChildOrder({&resourcesPanel, &contentContainer, &backButton});
  // Each text sits in a counter node beside its icon, so the order is set on the parents.
  resourcesPanel.SetChildOrder({dollarsText.Parent(), crystalsText.Parent(), energyText.Parent()});
  contentContainer.SetChildOrder({&title, &rowsView});
  rowsView.horizontal = false;
  // The list begins right under the title, at 10 + 100 = 110 from the top.
  rowsView.Stretch({kListInset, kTitleHeight + 10}, {-kListInset, -kListInset});
  _title.SetLocalizationKey("WardrobeMenu.Title");
  _backLabel.SetLocalizationKey("WardrobeMenu.Back");
  // There are no settings before Construct, so this first pass takes the portrait case; Construct
  // lays everything out again with the real orientation.
  Layout();
}

void WardrobeMenu::Construct(NpcController& npcController, UserData& userData, GameSettings& gameSettings) {
  _npcController = &npcController;
  _userData = &userData;
  _gameSettings = &gameSettings;
  Layout();
  // Unlike the return after a change of clothes, this asks for the main controls in both
  // orientations.
  _subscriptions += backButton.onClick.Add([this] {
    ReturnToMain();
    _bus.Publish(EnableMainUIMessage{});
  });
  _subscriptions += _bus.Subscribe<ResourceChanged>(
      [this](const ResourceChanged& m) { _counters.Show(m.ResourceType, m.NewValue); });
}

void WardrobeMenu::Layout() {
  const bool horizontal = _gameSettings && _gameSettings->orientationType == OrientationType::Horizontal;
  // Portrait: a sheet along the bottom, her face above it. Landscape: along the right side.
  const engine::Vec2 anchor = horizontal ? engine::Vec2{1, 1} : engine::Vec2{0.5f, 1};
  const float x = horizontal ? -kMargin : 0;
  // In landscape everything hangs from the right edge, so a narrower element moves left by half
  // the width it leaves free, to sit centred on the sheet: the 780 wide wallet gets -60 - (1000 -
  // 780) / 2 = -170. In portrait the offset stays 0.
  const auto centred = [&](float width) { return x - (horizontal ? (kSheetWidth - width) / 2 : 0); };
  const float contentHeight = horizontal ? kContentHeightHorizontal : kContentHeightVertical;
  // The column is stacked from the bottom up: the content starts at 60 + 140 + 24 = 224, and in
  // landscape the wallet starts at 224 + 600 + 24 = 848 and ends at 978, within the 1080 canvas.
  const float contentBottom = kMargin + kBackHeight + kGap;
  const float resourcesBottom = contentBottom + contentHeight + kGap;
  backButton.Place(anchor, {centred(menu::RowWidth), -kMargin}, {menu::RowWidth, kBackHeight});
  contentContainer.Place(anchor, {x, -contentBottom}, {kSheetWidth, contentHeight});
  resourcesPanel.Place(anchor, {centred(kResourcesSize.x), -resourcesBottom}, kResourcesSize);
}

void WardrobeMenu::Start() {
  BaseScreen::Start();
  const std::string npcId = _npcController->GetCurrentCharacterId();
  for (const auto& [cloth, status] : _npcController->GetCharacterClothes(npcId)) {
    auto row = ClothButton::Instantiate(rowsView.Content(), cloth, status,
                                        _gameSettings->GetResourceSprite(cloth.resourceType), _bus, _loop);
    auto& node = row->row;
    node.anchorMin = {0, 0};
    node.anchorMax = {1, 0};
    node.pivot = {0.5f, 0};
    // The vector's size is this row's index, as the row is pushed only at the end of the loop: the
    // rows land at 0, 190, 380 and so on.
    node.anchoredPosition = {0, static_cast<float>(clothMassive.size()) * (kRowHeight + kRowGap)};
    node.sizeDelta = {0, kRowHeight};
    if (status == ClothStatus::Equipped) {
      // The rows are held by unique_ptr, so this pointer stays valid when the vector grows.
      equipped = row.get();
      _bus.Publish(EquipMessage{.NpcId = npcId, .ItemId = cloth.id, .SkinName = cloth.skinName, .Immediate = true,
                                .Callback = {}});
    }
    _subscriptions += row->Clicked.Add([this](ClothButton* item) { OnItemButtonClicked(*item); });
    clothMassive.push_back(std::move(row));
  }
  // There is no gap after the last row: four rows need 4 * 190 - 20 = 740, just what the portrait
  // list has (880 - 110 - 30). The empty case is apart, or the height would be -20.
  const float height =
      clothMassive.empty() ? 0 : static_cast<float>(clothMassive.size()) * (kRowHeight + kRowGap) - kRowGap;
  rowsView.SetContentSize({kSheetWidth - 2 * kListInset, height});
  rowsView.SetVerticalNormalizedPosition(1);  // from the top
}

void WardrobeMenu::OnShow() {
  // In portrait the main screen's own counters stay in view above the sheet.
  resourcesPanel.active = _gameSettings->orientationType == OrientationType::Horizontal;
  _counters.ShowWallet(*_userData);
}

void WardrobeMenu::OnItemButtonClicked(ClothButton& item) {
  switch (item.Status()) {
    case ClothStatus::Default:
      Buy(item);
      break;
    case ClothStatus::Bought:
      // The screens close before the equip message goes out, so the callback's reopening of the
      // main screen comes after its closing.
      StepAside();
      Equip(item, [this] { ReturnToMainAfterChange(); });
      break;
    default:
      break;  // a worn cloth's row shows no button
  }
}

void WardrobeMenu::Buy(ClothButton& item) {
  const ClothItem& cloth = item.info;
  // Nothing is spent or recorded until this check passes; a refused tap leaves the row as it was.
  if (!_userData->Check(cloth.resourceType, cloth.price)) {
    // The bank opens on the tab of the resource that is short.
    _bus.Publish(ShowBankOffersMessage{.resourceType = cloth.resourceType, .bank_source_id = kBankSource});
    _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Bank, .enabled = true});
    return;
  }
  const std::string npcId = _npcController->GetCurrentCharacterId();
  _userData->Resources.Add(cloth.resourceType, true, -cloth.price);
  _npcController->BuyCloth(cloth.id);
  // A newly bought row changes status twice, first here for the purchase and then in Equip for the
  // wearing.
  item.ChangeStatus();
  AnalyticEventMessage spent{.analyticEventType = AnalyticEventType::SpentHardResource};
  spent.count = cloth.price;
  spent.purchase = npcId + "-" + cloth.captionKey;
  _bus.Publish(spent);
  StepAside();
  Equip(item, [this] { ReturnToMainAfterChange(); });
  _bus.Publish(ClothesUpgradeAchievementRequest{.characterId = npcId});
}

void WardrobeMenu::StepAside() {
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Wardrobe, .enabled = false});
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Main, .enabled = false});
}

// The controller records the change first, then the message starts it on screen, and last the two
// rows follow. The item must not be the worn one, or both status changes below would hit the same
// row; the tap handler keeps worn rows out.
void WardrobeMenu::Equip(ClothButton& item, std::function<void()> callback) {
  const std::string npcId = _npcController->GetCurrentCharacterId();
  _npcController->Equip(npcId, item.info.id);
  _bus.Publish(EquipMessage{.NpcId = npcId, .ItemId = item.info.id, .SkinName = item.info.skinName,
                            .Immediate = false, .Callback = std::move(callback)});
  // The old row has to change before `equipped` moves on to the new one. It is null if no cloth
  // was worn when the rows were made.
  if (equipped) equipped->ChangeStatus();
  equipped = &item;
  item.ChangeStatus();
}

void WardrobeMenu::ReturnToMainAfterChange() {
  _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Main, .enabled = true});
  // The landscape hub comes back without its controls.
  if (_gameSettings->orientationType == OrientationType::Vertical) _bus.Publish(EnableMainUIMessage{});
}
