/*
 * Fills the bank's panel from the shop catalogue and turns a claim into a BankRewardRequest on the
 * bus. Construct has to run before the screen is shown, as it supplies the data and makes the
 * subscriptions. A ShowBankOffersMessage then selects the small items for one resource and the
 * first main item, numbers them and rebuilds both areas. The buttons hold copies of the items as
 * they were at that moment. The counters are filled from the wallet on each show and follow
 * resource changes in between.
 */
#include "game/bank/BankScreen.h"

#include <algorithm>

#include "game/core/CoreMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

// Tops count from the panel's top edge and depend on each other: the title ends at 30 + 110 = 140,
// the resources run from 150 to 260 and the offers start at 290. A taller row means moving those
// below it.
constexpr float kTitleTop = 30;
constexpr float kTitleHeight = 110;
constexpr float kResourcesTop = 150;
constexpr engine::Vec2 kResourcesSize{780, 110};
constexpr float kOffersTop = 290;
constexpr float kSmallGap = 24;
constexpr float kSectionGap = 30;
constexpr float kBackHeight = 130;
constexpr float kMargin = 40;
// Three small items side by side, with room above them for their badges; more scroll sideways.
constexpr float kCardTop = SmallOfferPrefab::BadgeOverhang + 4;
// Exactly three cards and the two gaps between them, so a fourth card is reached by scrolling.
constexpr engine::Vec2 kSmallArea{3 * SmallOfferPrefab::Size.x + 2 * kSmallGap,
                                  kCardTop + SmallOfferPrefab::Size.y + 4};

engine::Text& AddTitle(engine::Node& panel) {
  auto& title = style::AddLabel(panel, "title", style::TitleFont);
  title.bold = true;
  menu::PlaceRow(title, kTitleTop, {menu::RowWidth, kTitleHeight});
  return title;
}

engine::ScrollView& AddSmallOffersContainer(engine::Node& panel) {
  auto& container = panel.AddChild<engine::ScrollView>("smallOffersContainer");
  container.vertical = false;
  return container;
}

}  // namespace

// Members are initialised in the order the class declares them, so content's panel must be
// declared before the nodes built on it, and backButton before its label.
BankScreen::BankScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Bank, bus, loop),
      background(style::AddDimmedBackground(content)),
      panel(style::AddPanel(content, "panel")),
      title(AddTitle(panel)),
      resourcesPanel(style::AddPanel(panel, "resourcesPanel", style::Night)),
      dollarsText(AddResourceCounter(resourcesPanel, "dollarsText", moneySprite, 0)),
      crystalsText(AddResourceCounter(resourcesPanel, "crystalsText", crystalsSprite, 1)),
      energyText(AddResourceCounter(resourcesPanel, "energyText", energySprite, 2)),
      smallOffersContainer(AddSmallOffersContainer(panel)),
      mainOfferContainer(panel.AddChild("mainOfferContainer")),
      backButton(style::AddButton(panel, "backButton", bus, loop, style::Lilac)),
      _title(title),
      _backLabel(menu::AddBackLook(backButton)) {
  content.SetChildOrder({&background, &panel});
  panel.SetChildOrder({&title, &resourcesPanel, &smallOffersContainer, &mainOfferContainer, &backButton});
  // Each text sits inside its counter, so it is the parents that are ordered within the row.
  resourcesPanel.SetChildOrder({dollarsText.Parent(), crystalsText.Parent(), energyText.Parent()});
  _title.SetLocalizationKey("BankScreen.Title");
  _backLabel.SetLocalizationKey("BankScreen.Back");
  // The settings are not known yet, so this first layout is the portrait one.
  Layout();
}

void BankScreen::Construct(UserData& userData, const BankSettings& bankSettings, const GameSettings& gameSettings,
                           LoadedDataProvider& loadedDataProvider) {
  _userData = &userData;
  _bankSettings = &bankSettings;
  _gameSettings = &gameSettings;
  _loadedDataProvider = &loadedDataProvider;
  // Laid out again now that the orientation is known.
  Layout();
  _subscriptions += _bus.Subscribe<ShowBankOffersMessage>([this](const ShowBankOffersMessage& m) { OnShowBankOffers(m); });
  _subscriptions += _bus.Subscribe<ResourceChanged>(
      [this](const ResourceChanged& m) { _counters.Show(m.ResourceType, m.NewValue); });
  // Only the bank closes: what it was opened over is still there.
  _subscriptions += backButton.onClick.Add([this] { _bus.Publish(ChangeScreenMessage{screenId, false}); });
}

// Portrait: the small items over the main one. Landscape: side by side.
void BankScreen::Layout() {
  // The null check serves the constructor's call, which comes before Construct.
  const bool horizontal = _gameSettings && _gameSettings->orientationType == OrientationType::Horizontal;
  const engine::Vec2 main = BigOffer::Size;
  // Side by side the widths add up; stacked, the wider area decides.
  const float offersWidth = horizontal ? kSmallArea.x + kSectionGap + main.x : std::max(kSmallArea.x, main.x);
  const float offersHeight = horizontal ? kSmallArea.y : kSmallArea.y + kSectionGap + main.y;
  const float width = offersWidth + 2 * kMargin;
  // The panel grows with its offers: with offers 600 high the button starts at 290 + 600 + 30 =
  // 920 and ends at 1050, above the bottom margin.
  const float backTop = kOffersTop + offersHeight + kSectionGap;
  panel.Place({0.5f, 0.5f}, {0, 0}, {width, backTop + kBackHeight + menu::BottomMargin});

  menu::PlaceRow(resourcesPanel, kResourcesTop, kResourcesSize);
  const float left = (width - offersWidth) / 2;
  if (horizontal) {
    menu::PlaceAt(smallOffersContainer, {left, kOffersTop}, kSmallArea);
    // Lowered by kCardTop to line up with the small cards, which start that far down inside their
    // own area.
    menu::PlaceAt(mainOfferContainer, {left + kSmallArea.x + kSectionGap, kOffersTop + kCardTop}, main);
  } else {
    // Each area is centred by its own width, since the two may differ.
    menu::PlaceAt(smallOffersContainer, {(width - kSmallArea.x) / 2, kOffersTop}, kSmallArea);
    menu::PlaceAt(mainOfferContainer, {(width - main.x) / 2, kOffersTop + kSmallArea.y + kSectionGap}, main);
  }
  menu::PlaceRow(backButton, backTop, {menu::RowWidth, kBackHeight});
}

void BankScreen::OnShow() { _counters.ShowWallet(*_userData); }

void BankScreen::OnShowBankOffers(const ShowBankOffersMessage& message) {
  bank_source_id = message.bank_source_id;
  std::vector<ShopItem>& items = _loadedDataProvider->GetShopData().items;
  // Numbered as shown: the kept small items 1, 2, 3, ..., then the main item.
  int counter = 0;
  std::vector<ShopItem> kept;
  // Taken by reference: the ids are written into the loaded catalogue itself, and the kept copy is
  // made after them.
  for (ShopItem& item : items) {
    // Only the first reward decides: a pack of money and then energy is not listed for energy. The
    // emptiness test must stay ahead of front(), which is undefined on an empty list.
    if (item.offer_type != BankOfferType::SmallOffer || item.rewards.empty() ||
        item.rewards.front().type != message.resourceType) {
      continue;
    }
    item.bank_source_id = bank_source_id;
    // Skipped items use up no number, so the ids have no gaps.
    item.bank_item_id = ++counter;
    kept.push_back(item);
  }
  ShowSmallOffers(kept, message.resourceType);

  // The main item is chosen whatever resource was asked for; further main items are ignored.
  ShopItem* main = nullptr;
  for (ShopItem& item : items) {
    if (item.offer_type == BankOfferType::MainOffer) {
      main = &item;
      break;
    }
  }
  // After three small items the main one is number 4; after none it is number 1.
  if (main) {
    main->bank_source_id = bank_source_id;
    main->bank_item_id = counter + 1;
  }
  ShowMainOffer(main);
}

void BankScreen::ShowSmallOffers(const std::vector<ShopItem>& items, ResourceType resourceType) {
  // The views go before their nodes: their texts must not outlive the nodes they write to.
  smallOffers.clear();
  TransformExtensions::ClearChildren(smallOffersContainer.Content());
  const engine::Sprite icon = _bankSettings->GetSmallOfferIcon(resourceType);
  for (const ShopItem& item : items) {
    auto view = std::make_unique<SmallOfferPrefab>(smallOffersContainer.Content(), item.id, _bus, _loop);
    // The views added so far give the column: the first card is at 0, the next one card and one
    // gap further right.
    const float x = static_cast<float>(smallOffers.size()) * (SmallOfferPrefab::Size.x + kSmallGap);
    view->card.Place({0, 0}, {x, kCardTop}, SmallOfferPrefab::Size);
    // The item is captured by value, because the list passed in is gone by the time the button is
    // pressed.
    view->Init(item, icon, [this, item] { Claim(item); });
    smallOffers.push_back(std::move(view));
  }
  const float count = static_cast<float>(smallOffers.size());
  // Each card counts with a gap and the last gap is taken off again. Without cards that gives -24,
  // which is raised to 0.
  smallOffersContainer.SetContentSize(
      {std::max(0.f, count * (SmallOfferPrefab::Size.x + kSmallGap) - kSmallGap), kSmallArea.y});
  // A new list starts at its left end, wherever the previous one was scrolled to.
  smallOffersContainer.SetHorizontalNormalizedPosition(0);
}

// A catalogue without a main item hides its area rather than show an empty card.
void BankScreen::ShowMainOffer(const ShopItem* item) {
  // The old view goes before its nodes here too, and even when there is no new item.
  bigOffer.reset();
  TransformExtensions::ClearChildren(mainOfferContainer);
  mainOfferContainer.active = item != nullptr;
  if (!item) return;
  // The claim keeps its own copy, so it does not depend on the catalogue entry behind the pointer.
  bigOffer = std::make_unique<BigOffer>(mainOfferContainer, item->id, _bus, _loop, [this, claimed = *item] { Claim(claimed); });
  bigOffer->card.Stretch();
  for (const ShopItemReward& reward : item->rewards) {
    bigOffer->AddReward(_gameSettings->GetResourceSprite(reward.type), reward.amount);
  }
}

// The request carries the source and item ids stamped when the offers were shown.
void BankScreen::Claim(const ShopItem& item) { _bus.Publish(BankRewardRequest{item}); }
