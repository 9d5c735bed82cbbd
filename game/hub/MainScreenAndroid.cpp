/*
 * Builds the hub's tabs, buttons, badges and progress bars and turns taps and bus messages into
 * screen and room changes. Each click handler returns at once if its own flag is up; otherwise it
 * shows or hides the control groups, clears all flags, raises its own and publishes. OnShow puts
 * the hub in a neutral state with no tab chosen and only the bar, the tabs and the counters in
 * view; the remaining controls come back through SetMainControlsActive. Construct has to run
 * before the first show, because the wallet and the character controller are read there.
 */
#include "game/core/CoreMessages.h"
#include "game/hub/MainScreenAndroid.h"

#include <algorithm>
#include <utility>

#include "engine/data/Format.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/ClothStatus.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

// The navigation bar along the bottom: four tabs side by side.
constexpr float kBarHeight = style::NavigationBarHeight;
constexpr engine::Vec2 kTabSize{236, 196};
// Wider than a tab by 34, which is the gap between neighbours.
constexpr float kTabSpacing = 270;
constexpr float kTabIconSize = 118;
// The gifts and wardrobe buttons just above the bar.
constexpr engine::Vec2 kBigButtonSize{478, 164};
constexpr float kBigButtonMargin = 40;
constexpr float kBigButtonAboveBar = 34;
constexpr float kBigIconSize = 126;
constexpr float kBigTextLeft = 156;  // right of the icon
// The side buttons: round icons with a caption, down both edges under the counters.
constexpr engine::Vec2 kSideButtonSize{150, 178};
constexpr float kSideIconSize = 132;
constexpr float kSideMargin = 30;
constexpr float kSideTop = 236;
constexpr float kSideStep = 210;
constexpr engine::Vec2 kSettingsSize{124, 124};
constexpr engine::Vec2 kSettingsMargin{-40, 34};  // in from the top-right corner
constexpr float kCaptionFont = 34;
constexpr engine::Vec2 kHighlightOffset{5, 3};

engine::Image& AddIcon(engine::Node& button, const char* sprite, engine::Vec2 anchor, engine::Vec2 position,
                       float size) {
  auto& icon = button.AddChild<engine::Image>("icon", engine::Sprite{sprite});
  icon.Place(anchor, position, {size, size});
  icon.raycastTarget = false;  // the button takes the taps
  return icon;
}

engine::Text& AddCaption(engine::Node& button, float height) {
  auto& label = style::AddLabel(button, "label", kCaptionFont);
  // The caption is 40 wider than its button, 20 on each side, so a side button of 150 gets 190.
  // The width comes from sizeDelta, so the button must be placed before its caption is added.
  label.Place({0.5f, 1}, {0, 0}, {button.sizeDelta.x + 40, height});
  label.bold = true;
  return label;
}

engine::Image& AddNavigationBar(engine::Node& content) {
  auto& bar = style::AddPanel(content, "navigationBar", style::Plum.WithAlpha(0.94f));
  // Across the whole bottom edge, the rounded corners pushed off the canvas but for the top ones.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 0};
  // The bar's top edge lies kBarHeight above the canvas bottom. It is one corner radius taller
  // than that, and the excess hangs below the canvas.
  bar.anchoredPosition = {0, -kBarHeight};
  // With the anchors at both side edges, the width here is added to the canvas width: one radius
  // of overhang on the left and one on the right.
  bar.sizeDelta = {2 * style::PanelRadius, kBarHeight + style::PanelRadius};
  return bar;
}

// A tab of the navigation bar, `index` from the left.
engine::Button& AddTab(engine::Node& content, std::string name, const char* icon, int index, engine::Bus& bus,
                       engine::FrameLoop& loop) {
  auto& tab = content.AddChild<ButtonScalable>(std::move(name), bus, loop);
  // Subtracting 1.5 centres the four tabs: indices 0 to 3 land at -405, -135, 135 and 405. The
  // vertical offset splits the height left over in the bar evenly above and below the tab.
  tab.Place({0.5f, 1}, {(index - 1.5f) * kTabSpacing, -(kBarHeight - kTabSize.y) / 2}, kTabSize);
  AddIcon(tab, icon, {0.5f, 0}, {0, 14}, kTabIconSize);
  // Raises the caption 12 from the tab's bottom edge, where AddCaption puts it.
  AddCaption(tab, 56).anchoredPosition = {0, -12};
  return tab;
}

// A round side button under the counters: `column` 0 on the left edge, 1 on the right.
engine::Button& AddSideButton(engine::Node& content, std::string name, const char* icon, int column, int row,
                              engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = content.AddChild<ButtonScalable>(std::move(name), bus, loop);
  // The margin changes sign on the right because the offset is measured from the edge the button
  // is anchored to; both columns thus sit 30 inside the canvas.
  const float x = column == 0 ? kSideMargin : -kSideMargin;
  // Rows are 210 apart, so row 0 starts at 236 and row 1 at 446.
  button.Place({static_cast<float>(column), 0}, {x, kSideTop + row * kSideStep}, kSideButtonSize);
  AddIcon(button, icon, {0.5f, 0}, {0, 0}, kSideIconSize);
  AddCaption(button, 50);
  return button;
}

// A gifts or wardrobe button: a coloured pill with an icon, a caption and a progress bar.
engine::Button& AddBigButton(engine::Node& content, std::string name, const char* icon, float anchorX,
                             engine::Color color, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(content, std::move(name), bus, loop, color);
  const float x = anchorX == 0 ? kBigButtonMargin : -kBigButtonMargin;
  // Measured up from the canvas bottom: the bar's height plus a gap of 34.
  button.Place({anchorX, 1}, {x, -(kBarHeight + kBigButtonAboveBar)}, kBigButtonSize);
  AddIcon(button, icon, {0, 0.5f}, {18, 0}, kBigIconSize);
  auto& label = style::AddLabel(button, "label", style::ButtonFont);
  // The caption keeps to the upper half, from 14 to 82 of the button's 164, and leaves the lower
  // half to the progress bar.
  label.Stretch({kBigTextLeft, 14}, {-24, -kBigButtonSize.y / 2});
  label.align = engine::TextAlign::Left;
  label.bold = true;
  return button;
}

engine::Slider& AddProgressBar(engine::Button& button, std::string name) {
  auto& slider = button.AddChild<engine::Slider>(std::move(name));
  // Starts at 82 + 8 = 90 and ends 26 above the bottom, at 138, which makes the bar 48 high. Its
  // left edge lines up with the caption's.
  slider.Stretch({kBigTextLeft, kBigButtonSize.y / 2 + 8}, {-28, -26});
  auto& track = slider.AddChild<engine::Image>("track");
  track.Stretch();
  track.color = style::Night.WithAlpha(0.55f);
  track.cornerRadius = 20;
  track.raycastTarget = false;
  // The slider has its own fill, and the track must lie beneath it or it would cover the progress.
  track.SetAsFirstSibling();
  slider.Fill().color = style::Gold;
  slider.Fill().cornerRadius = 20;
  slider.Fill().raycastTarget = false;
  return slider;
}

engine::Text& AddProgressText(engine::Slider& slider, std::string name) {
  auto& text = style::AddLabel(slider, std::move(name), 30);
  text.bold = true;
  return text;
}

// One highlight serves all tabs: SelectButton moves it under the chosen one. It starts hidden
// because no tab is chosen yet.
engine::Image& AddHighlight(engine::Node& content) {
  auto& highlight = content.AddChild<engine::Image>("selectButtonBackground");
  highlight.color = style::Lilac;
  highlight.cornerRadius = style::ButtonRadius;
  highlight.raycastTarget = false;
  highlight.active = false;
  return highlight;
}

engine::Node& AddOffersContent(engine::Node& content) {
  auto& offers = content.AddChild("offersContent");
  // Starts one step below the first row of the right column, at 446, so it clears the chat button,
  // and is three steps, 630, high.
  offers.Place({1, 0}, {-kSideMargin, kSideTop + kSideStep}, {kSideButtonSize.x, 3 * kSideStep});
  return offers;
}

// The range goes first, so the bar never clamps the value against the previous range. An empty bar
// hides its fill, whose rounded end would show as a dot.
void ShowProgress(engine::Slider& slider, engine::Text& text, int value, int total) {
  slider.SetRange(0, static_cast<float>(total));
  slider.SetValue(static_cast<float>(value));
  slider.Fill().active = value > 0;
  text.text = engine::Format("{0}/{1}", value, total);
}

}  // namespace

// Sliders, badges and screen openers are built on the buttons, and the progress texts on the
// sliders. As members are initialized in declaration order, the class has to declare them in that
// order too.
MainScreenAndroid::MainScreenAndroid(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : MainScreen(parent, bus, loop),
      _navigationBar(AddNavigationBar(content)),
      choiceGirlButton(AddTab(content, "choiceGirlButton", "Art/Icons/ChoiceGirl.svg", 1, bus, loop)),
      galleryButton(AddTab(content, "galleryButton", "Art/Icons/Gallery.svg", 2, bus, loop)),
      characterButton(AddTab(content, "characterButton", "Art/Icons/Character.svg", 0, bus, loop)),
      rouletteButton(AddTab(content, "rouletteButton", "Art/Icons/Roulette.svg", 3, bus, loop)),
      wardrobeButton(AddBigButton(content, "wardrobeButton", "Art/Icons/Wardrobe.svg", 1, style::Teal, bus, loop)),
      upgradeButton(AddBigButton(content, "upgradeButton", "Art/Icons/Upgrades.svg", 0, style::Rose, bus, loop)),
      achievementButton(AddSideButton(content, "achievementButton", "Art/Icons/Achievement.svg", 0, 0, bus, loop)),
      dailyButton(AddSideButton(content, "dailyButton", "Art/Icons/Daily.svg", 0, 1, bus, loop)),
      settingsButton(style::AddButton(content, "settingsButton", bus, loop, style::Night.WithAlpha(0))),
      chatButton(AddSideButton(content, "chatButton", "Art/Icons/Chat.svg", 1, 0, bus, loop)),
      selectButtonBackground(AddHighlight(content)),
      offersContent(AddOffersContent(content)),
      upgradeSlider(AddProgressBar(upgradeButton, "upgradeSlider")),
      wardrobeSlider(AddProgressBar(wardrobeButton, "wardrobeSlider")),
      upgradeSliderText(AddProgressText(upgradeSlider, "upgradeSliderText")),
      wardrobeSliderText(AddProgressText(wardrobeSlider, "wardrobeSliderText")),
      galleryIndicator(galleryButton, bus),
      achievementIndicator(achievementButton, bus),
      upgradesIndicator(upgradeButton, bus),
      dailyRewardIndicator(dailyButton, bus),
      offersScrollView(offersContent, bus, loop),
      _openAchievements(achievementButton, bus, {ScreenId::Achievement, true}),
      _openDailyBonus(dailyButton, bus, {ScreenId::DailyBonus, true}),
      _openChat(chatButton, bus, {ScreenId::Chat, true}),
      _openSettings(settingsButton, bus, {ScreenId::Settings, true}),
      _tutorialTarget(content, TutorialTargets::MainScreen) {
  // The button's own background is fully transparent, so the icon added next, as large as the
  // button, is all that shows.
  settingsButton.Place({1, 0}, kSettingsMargin, kSettingsSize);
  AddIcon(settingsButton, "Art/Icons/Settings.svg", {0.5f, 0.5f}, {0, 0}, kSettingsSize.x);
  // Bottom to top: the bar, then the buttons on and above it, the counters over the side buttons'
  // captions, and the highlight, which goes under the tab it marks once one is chosen.
  content.SetChildOrder({&_navigationBar, &choiceGirlButton, &galleryButton, &characterButton, &rouletteButton,
                         &wardrobeButton, &upgradeButton, &achievementButton, &dailyButton, &settingsButton,
                         &chatButton, &offersContent, &profileUIElements, &selectButtonBackground});
  // The badge over the progress bar.
  upgradeButton.SetChildOrder({upgradeButton.Find("background"), upgradeButton.Find("icon"),
                               upgradeButton.Find("label"), &upgradeSlider, &upgradesIndicator.indicator});

  // Each lookup is dereferenced unchecked, so the helpers above must go on naming the caption node
  // "label".
  Localize(*characterButton.Find<engine::Text>("label"), "MainScreen.Character");
  Localize(*choiceGirlButton.Find<engine::Text>("label"), "MainScreen.ChoiceGirl");
  Localize(*galleryButton.Find<engine::Text>("label"), "MainScreen.Gallery");
  Localize(*rouletteButton.Find<engine::Text>("label"), "MainScreen.Roulette");
  Localize(*upgradeButton.Find<engine::Text>("label"), "MainScreen.Upgrades");
  Localize(*wardrobeButton.Find<engine::Text>("label"), "MainScreen.Wardrobe");
  Localize(*achievementButton.Find<engine::Text>("label"), "MainScreen.Achievements");
  Localize(*dailyButton.Find<engine::Text>("label"), "MainScreen.Daily");
  Localize(*chatButton.Find<engine::Text>("label"), "MainScreen.Chat");
}

void MainScreenAndroid::Construct(UserData& userData, NpcController& npcController,
                                  AchievementsProvider& achievementsProvider) {
  // The base stores the wallet and subscribes the counters; its OnShow relies on both.
  MainScreen::Construct(userData);
  _npcController = &npcController;
  galleryIndicator.Construct(npcController);
  achievementIndicator.Construct(achievementsProvider);
  upgradesIndicator.Construct(npcController, userData);
  // The game plays the first character of the cast.
  if (!npcController.GetNpcSettings().empty()) upgradesIndicator.npcId = npcController.GetNpcSettings().front().id;

  // Makes a filter that lets through only the start of one tutorial. The type is captured by
  // value, since the subscription outlives this call.
  const auto tutorialStart = [](TutorialType type) {
    return [type](const TutorialStartMessage& m) { return m.tutorialType == type; };
  };
  _subscriptions +=
      _bus.Subscribe<BackToMainScreenMessage>([this](const BackToMainScreenMessage&) { SetMainControlsActive(true); });
  // The greeting runs without the counters; SetMainControlsActive(true) or the next show brings
  // them back.
  _subscriptions += _bus.Subscribe<TutorialStartMessage>(
      tutorialStart(TutorialType::Greeting), [this](const TutorialStartMessage&) { profileUIElements.active = false; });
  // Only the two big buttons are brought in for this step; the side buttons and the offers stay as
  // they are.
  _subscriptions += _bus.Subscribe<TutorialStartMessage>(tutorialStart(TutorialType::MainUpgradeButton),
                                                         [this](const TutorialStartMessage&) {
                                                           upgradeButton.active = true;
                                                           wardrobeButton.active = true;
                                                         });
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(
      [](const TutorialEndMessage& m) { return m.tutorialType == TutorialType::MainRouletteButton; },
      [this](const TutorialEndMessage&) { profileUIElements.active = false; });
  // Acts like a tap on the character tab, so it does nothing while that flag is up.
  _subscriptions += _bus.Subscribe<EnableMainUIMessage>([this](const EnableMainUIMessage&) { OnCharacterClick(); });
  // The order matters. The character click selects her tab and shows the big buttons, then the
  // upgrade click hides the side controls. The other way round, the upgrade click would raise
  // isCharacterFlag and the character click would return without doing anything.
  _subscriptions += _bus.Subscribe<UpgradeClickMessage>([this](const UpgradeClickMessage&) {
    OnCharacterClick();
    OnUpgradeClick();
  });

  _subscriptions += choiceGirlButton.onClick.Add([this] { OnChoiceGirlClick(); });
  _subscriptions += galleryButton.onClick.Add([this] { OnGalleryClick(); });
  _subscriptions += characterButton.onClick.Add([this] { OnCharacterClick(); });
  _subscriptions += rouletteButton.onClick.Add([this] { OnRouletteClick(); });
  _subscriptions += upgradeButton.onClick.Add([this] { OnUpgradeClick(); });
  _subscriptions += wardrobeButton.onClick.Add([this] { OnWardrobeClick(); });
}

// Supplies what Construct does not: the offers list and the daily badge. Until this runs,
// refreshing the daily badge leaves it hidden.
void MainScreenAndroid::ConstructViews(OffersDataProvider& offersDataProvider, OffersController& offersController,
                                       NpcController& npcController, DailyRewardController& dailyRewardController) {
  offersScrollView.Construct(offersDataProvider, offersController, npcController);
  dailyRewardIndicator.Construct(dailyRewardController);
}

// Resets the hub rather than restoring the last tab. With all flags down, the next tap on any tab
// passes its guard, even on the one chosen before.
void MainScreenAndroid::OnShow() {
  MainScreen::OnShow();
  SetMainControlsActive(false);
  ClearFlags();
  RefreshProgressBars();
  // Must come after SetMainControlsActive(false), which has just hidden the counters along with
  // the rest.
  profileUIElements.active = true;
  selectButtonBackground.active = false;
  // Badges keep their last state while the hub is away, so each one is evaluated again here.
  galleryIndicator.UpdateView();
  upgradesIndicator.UpdateView();
  dailyRewardIndicator.UpdateView();
  achievementIndicator.UpdateView();
}

void MainScreenAndroid::OnChoiceGirlClick() {
  // A second tap on the open tab is ignored, so its messages are not published again.
  if (isChoiceGirlFlag) return;
  SelectButton(choiceGirlButton);
  SetMainControlsActive(false);
  ClearFlags();
  // Raised after ClearFlags, which would wipe it, and before publishing, so a handler that leads
  // back here meets the guard.
  isChoiceGirlFlag = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::ChoiceGirl, true});
  _bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
}

void MainScreenAndroid::OnGalleryClick() {
  if (isGalleryFlag) return;
  SelectButton(galleryButton);
  SetMainControlsActive(false);
  ClearFlags();
  isGalleryFlag = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::Gallery, true});
  // The gallery has no room of its own: the main room is requested, as for the character tab.
  _bus.Publish(RoomStatusChangeRequest{RoomType::Main});
}

void MainScreenAndroid::OnRouletteClick() {
  if (isRouletteFlag) return;
  SelectButton(rouletteButton);
  // Hides the counters, the big buttons and the side controls; the bar and its tabs stay, so the
  // player can switch straight to another tab.
  SetMainControlsActive(false);
  ClearFlags();
  isRouletteFlag = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  _bus.Publish(RoomStatusChangeRequest{RoomType::LuckyWheel});
}

void MainScreenAndroid::OnCharacterClick() {
  if (isCharacterFlag) return;
  SelectButton(characterButton);
  // The only tab that shows the controls instead of hiding them. No screen message follows,
  // because this view is the hub itself; only the room is requested.
  SetMainControlsActive(true);
  ClearFlags();
  isCharacterFlag = true;
  _bus.Publish(RoomStatusChangeRequest{RoomType::Main});
}

// The character stays in view behind the upgrades screen, so her flag stays up with this one.
void MainScreenAndroid::OnUpgradeClick() {
  if (isUpgradesFlag) return;
  // Just the side controls go. The counters and both big buttons keep their state, so the player
  // can move from upgrades to the wardrobe directly.
  SetSecondaryControlsActive(false);
  ClearFlags();
  // With this flag up a tap on the character tab is ignored, while the wardrobe button still works
  // because it checks only its own flag.
  isCharacterFlag = true;
  isUpgradesFlag = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::Upgrades, true});
}

// Mirrors OnUpgradeClick: clearing the flags first lowers isUpgradesFlag, so the two buttons can
// be used in turn. The tab highlight is left where it is.
void MainScreenAndroid::OnWardrobeClick() {
  if (isWardrobeFlag) return;
  SetSecondaryControlsActive(false);
  ClearFlags();
  isCharacterFlag = true;
  isWardrobeFlag = true;
  _bus.Publish(ChangeScreenMessage{ScreenId::Wardrobe, true});
}

void MainScreenAndroid::SelectButton(engine::Button& button) {
  selectButtonBackground.active = true;
  // Moving the single highlight to the new tab also takes it off the old one, so no more than one
  // tab is ever marked.
  selectButtonBackground.SetParent(button);
  selectButtonBackground.Stretch();
  // Set after Stretch so that the small shift is applied to the finished full-size layout.
  selectButtonBackground.anchoredPosition = kHighlightOffset;
  selectButtonBackground.scale = 1;
  // Goes beneath the tab's icon and caption, which it would otherwise cover.
  selectButtonBackground.SetAsFirstSibling();
}

// Covers everything but the bar and its tabs, which no handler here hides.
void MainScreenAndroid::SetMainControlsActive(bool active) {
  profileUIElements.active = active;
  wardrobeButton.active = active;
  upgradeButton.active = active;
  SetSecondaryControlsActive(active);
}

// The part that also gives way to the upgrades and wardrobe screens: side buttons, settings and
// offers.
void MainScreenAndroid::SetSecondaryControlsActive(bool active) {
  achievementButton.active = active;
  dailyButton.active = active;
  if (active) dailyRewardIndicator.UpdateView();  // its badge comes into view
  settingsButton.active = active;
  chatButton.active = active;
  offersContent.active = active;
  offersScrollView.SetEnabled(active);
}

// Leaves no view marked as open, so a caller that opens one must raise its flag afterwards.
void MainScreenAndroid::ClearFlags() {
  isChoiceGirlFlag = isGalleryFlag = isCharacterFlag = isRouletteFlag = isWardrobeFlag = isUpgradesFlag = false;
}

// Called from OnShow only, so a purchase made in between reaches the bars on the next show.
void MainScreenAndroid::RefreshProgressBars() {
  const std::string npcId = _npcController->GetCurrentCharacterId();
  if (npcId.empty()) return;  // before the save is loaded there is no current character
  ShowProgress(upgradeSlider, upgradeSliderText, _npcController->GetBoughtGiftsCount(),
               _npcController->GetAllGiftCount());

  const auto clothes = _npcController->GetCharacterClothes(npcId);
  // An equipped cloth is owned too, but its single status no longer says Bought, so both values
  // count: 3 bought and 1 equipped out of 12 read as 4/12.
  const auto owned = std::ranges::count_if(clothes, [](const auto& cloth) {
    return cloth.Status == ClothStatus::Bought || cloth.Status == ClothStatus::Equipped;
  });
  ShowProgress(wardrobeSlider, wardrobeSliderText, static_cast<int>(owned), static_cast<int>(clothes.size()));
}

void MainScreenAndroid::Localize(engine::Text& text, std::string key) {
  // The list owns the LocalizedText objects for as long as the screen holds it. Storing pointers
  // keeps each object at its address while the list grows.
  _texts.emplace_back(std::make_unique<LocalizedText>(text))->SetLocalizationKey(std::move(key));
}
