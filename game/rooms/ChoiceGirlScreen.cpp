/*
 * Lays out the icon strip and the choose button, and ties them to the carousel through bus
 * messages. An icon tap highlights the icon and publishes MoveGirlsRequest; GirlsSelector moves
 * its figures and answers with ChoiceGirlRequest, which names the character on the choose button,
 * or with ChoiceBlockedGirlRequest, which hides it. Construct has to run before the screen is
 * shown, because OnShow reads both pointers it stores and fills the icons it makes.
 */
#include "game/core/CoreMessages.h"
#include "game/rooms/ChoiceGirlScreen.h"

#include <string>

#include "game/screens/Style.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

constexpr float kRowHeight = 220;
constexpr float kRowMargin = 60;  // around the strip
constexpr float kIconSize = 180;
constexpr float kIconGap = 24;
// 3 * (180 + 24) + 24 = 636, so a gap shows on both outer sides of the three icons.
constexpr float kStripWidth = 3 * (kIconSize + kIconGap) + kIconGap;  // three icons in view
constexpr float kArrowSize = 140;
constexpr engine::Vec2 kChooseSize{620, 150};

ButtonScalable& AddArrow(engine::Node& row, const char* name, float side, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& arrow = row.AddChild<ButtonScalable>(name, bus, loop);
  // The centre sits (636 + 140) / 2 = 388 from the row's middle, so the arrow's inner edge, at 388
  // - 70 = 318, meets the edge of the strip.
  arrow.Place({0.5f, 0.5f}, {side * (kStripWidth + kArrowSize) / 2, 0}, {kArrowSize, kArrowSize});
  return arrow;
}

engine::Image& AddArrowImage(ButtonScalable& arrow, const char* name, const char* art) {
  auto& image = arrow.AddChild<engine::Image>(name, engine::Sprite{art});
  image.Stretch();
  image.raycastTarget = false;
  return image;
}

void SetArrow(ButtonScalable& arrow, engine::Image& image, bool enabled) {
  arrow.interactable = enabled;
  image.color = image.color.WithAlpha(enabled ? 1 : ChoiceGirlScreen::DisabledArrowAlpha);
}

}  // namespace

ChoiceGirlScreen::ChoiceGirlScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::ChoiceGirl, bus, loop),
      _bottom(style::AddPanel(content, "iconStrip", style::Night)),
      choiceGirlButton(content, bus, loop),
      leftArrowButton(AddArrow(_bottom, "leftArrowButton", -1, bus, loop)),
      leftArrowImage(AddArrowImage(leftArrowButton, "leftArrowImage", "Art/Icons/ArrowLeft.svg")),
      scrollRect(_bottom.AddChild<engine::ScrollView>("scrollRect")),
      rightArrowButton(AddArrow(_bottom, "rightArrowButton", 1, bus, loop)),
      rightArrowImage(AddArrowImage(rightArrowButton, "rightArrowImage", "Art/Icons/ArrowRight.svg")),
      blockScreen(content.AddChild<engine::Image>("blockScreen")),
      _tutorialTarget(choiceGirlButton.button, TutorialTargets::ChoiceGirlButton) {
  // The block last: it keeps every tap off while the carousel moves.
  content.SetChildOrder({&_bottom, &choiceGirlButton.button, &blockScreen});
  _bottom.SetChildOrder({&leftArrowButton, &scrollRect, &rightArrowButton});
  // Across the whole bottom edge, over the main screen's row beneath.
  _bottom.anchorMin = {0, 1};
  _bottom.anchorMax = {1, 1};
  _bottom.pivot = {0.5f, 1};
  // With the anchors at both sides, a width of 0 means the parent's full width; the height is 220
  // + 2 * 60 = 340.
  _bottom.sizeDelta = {0, kRowHeight + 2 * kRowMargin};
  _bottom.cornerRadius = 0;
  scrollRect.Place({0.5f, 0.5f}, {0, 0}, {kStripWidth, kRowHeight});
  scrollRect.vertical = false;
  // Raised from the bottom edge by the row's 340 plus 40, which leaves a gap of 40 above the row.
  choiceGirlButton.button.Place({0.5f, 1}, {0, -(kRowHeight + 2 * kRowMargin + 40)}, kChooseSize);
  choiceGirlButton.button.active = false;  // until the carousel names a character
  blockScreen.Stretch();
  blockScreen.color = engine::Color{0, 0, 0, 0};  // keeps taps off, shows nothing
  blockScreen.active = false;
}

void ChoiceGirlScreen::Construct(NpcController& npcController, GameSettings& gameSettings) {
  _npcController = &npcController;
  _gameSettings = &gameSettings;
  const std::size_t count = gameSettings.GetGirlsPrefabsDatas().size();
  for (std::size_t i = 0; i < count; ++i) {
    auto& icon = *iconGirlButtons.emplace_back(std::make_unique<IconGirlButton>(
        scrollRect.Content(), "iconGirlButton_" + std::to_string(i), _bus, _loop));
    // Icons start at 24, 228, 432 and so on; the third ends at 612, one gap short of the 636 in
    // view.
    icon.button.Place({0, 0.5f}, {kIconGap + static_cast<float>(i) * (kIconSize + kIconGap), 0}, {kIconSize, kIconSize});
  }
  // Three icons give 636, exactly the strip's width, so there is something to scroll only from the
  // fourth on (840).
  scrollRect.SetContentSize({static_cast<float>(count) * (kIconSize + kIconGap) + kIconGap, kRowHeight});
}

void ChoiceGirlScreen::Awake() {
  BaseScreen::Awake();
  _subscriptions += leftArrowButton.onClick.Add(
      [this] { scrollRect.SetHorizontalNormalizedPosition(scrollRect.NormalizedPosition().x - ArrowStep); });
  _subscriptions += rightArrowButton.onClick.Add(
      [this] { scrollRect.SetHorizontalNormalizedPosition(scrollRect.NormalizedPosition().x + ArrowStep); });
  _subscriptions += scrollRect.onValueChanged.Add([this](engine::Vec2 position) { UpdateArrows(position); });
  _subscriptions += choiceGirlButton.button.onClick.Add([this] { OnChoose(); });
  _subscriptions += _bus.Subscribe<ChoiceGirlRequest>([this](const ChoiceGirlRequest& m) { OnChoiceGirl(m); });
  _subscriptions += _bus.Subscribe<ChoiceBlockedGirlRequest>(
      [this](const ChoiceBlockedGirlRequest&) { choiceGirlButton.button.active = false; });
  // Moves the highlight alone. The sender, GirlsSelector, has already moved its figures, so no
  // MoveGirlsRequest goes back to it.
  _subscriptions += _bus.Subscribe<TutorialChoiceGirlButton>(
      [this](const TutorialChoiceGirlButton& m) { SelectIcon(m.index); });
  _subscriptions += _bus.Subscribe<TutorialEndMessage>([this](const TutorialEndMessage& m) { OnTutorialEnd(m.tutorialType); });
}

void ChoiceGirlScreen::OnShow() {
  const auto& characters = _npcController->GetNpcSettings();
  // Figures can outnumber characters: with five icons and two characters, icons 2 to 4 get the
  // default picture and send their moves as blocked.
  for (std::size_t i = 0; i < iconGirlButtons.size(); ++i) {
    const int index = static_cast<int>(i);
    const bool hasCharacter = i < characters.size();
    const engine::Sprite& icon = hasCharacter ? characters[i].iconCharacter : _gameSettings->defaultSelectionButtonIcon;
    iconGirlButtons[i]->Init(icon, [this, index, blocked = !hasCharacter] {
      SelectIcon(index);
      _bus.Publish(MoveGirlsRequest{index, blocked});
    });
  }
  // Matches GirlsSelector::ShowGirls, which also starts at figure 0; only the highlight is set
  // here, and no move is requested.
  SelectIcon(0);
  scrollRect.SetHorizontalNormalizedPosition(0);
  // Set directly, so the arrows are right even if the strip was already at 0 and its position did
  // not change.
  UpdateArrows(scrollRect.NormalizedPosition());
}

void ChoiceGirlScreen::SelectIcon(int index) {
  for (std::size_t i = 0; i < iconGirlButtons.size(); ++i) {
    iconGirlButtons[i]->ActivateBackground(static_cast<int>(i) == index);
  }
}

// The position runs from 0 at the left end to 1 at the right: at 0 only the right arrow works, at
// 0.1 both do, at 1 only the left.
void ChoiceGirlScreen::UpdateArrows(engine::Vec2 position) {
  lastNormalizedPosition = position;
  SetArrow(leftArrowButton, leftArrowImage, position.x > 0);
  SetArrow(rightArrowButton, rightArrowImage, position.x < 1);
}

void ChoiceGirlScreen::OnChoiceGirl(const ChoiceGirlRequest& request) {
  // An earlier blocked figure may have hidden the button, so it is shown again before it is filled
  // in. Index 0 then gives full opacity and no lock; index 2 gives 0.5, which also stops taps, and
  // the lock.
  choiceGirlButton.button.active = true;
  choiceGirlButton.ChangeGirlName(request.girlName);
  const bool choosable = request.currentIndex == 0;  // only the first character can be chosen
  choiceGirlButton.FadeChoiceButton(choosable ? 1 : LockedChoiceAlpha);
  choiceGirlButton.ActivateLockImage(!choosable);
}

// The choice keeps the current character: back to the main screen, whose character view then
// asks for her room (and with it any tutorial step that is due).
void ChoiceGirlScreen::OnChoose() {
  _bus.Publish(ChangeScreenMessage{ScreenId::ChoiceGirl, false});
  _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
  _bus.Publish(EnableMainUIMessage{});
}

void ChoiceGirlScreen::OnTutorialEnd(TutorialType tutorialType) {
  if (tutorialType == TutorialType::Greeting) {
    // The same message starts GirlsSelector's greeting show. The block stays up after the show as
    // well, until the ChooseGirl tutorial ends; the ends of other tutorials change nothing here.
    blockScreen.active = true;
  } else if (tutorialType == TutorialType::ChooseGirl) {
    blockScreen.active = false;
    _bus.Publish(ChangeScreenMessage{ScreenId::ChoiceGirl, false});
    _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
    _bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  }
}
