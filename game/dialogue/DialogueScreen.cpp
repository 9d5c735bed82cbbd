/*
 * Builds the dialogue screen and plays the current node on it. Construct has to come first,
 * because Start borrows a view from the provider and OnShow asks the character controller for the
 * header. Each OnShow copies the current node, slides the panel in and then lets PlayNode hand the
 * copy to the one borrowed view. Input is blocked from OnShow until the view reports its animation
 * complete. After that, bus messages scroll down to the photo and bring out the continue buttons,
 * and either button leaves through Continue.
 */
#include "game/dialogue/DialogueScreen.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/dialogue/DialogueLook.h"
#include "game/dialogue/DialogueMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

constexpr float kPanelWidth = 1000;
constexpr float kPanelMargin = 110;  // above and below the panel
constexpr float kHeaderHeight = 180;
constexpr float kFooterHeight = 220;
constexpr float kIconSize = 120;
constexpr engine::Vec2 kBigContinueSize{640, 150};
constexpr float kSmallContinueSize = 120;

engine::Image& AddBackground(engine::Node& content) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Dim;
  return background;
}

engine::Node& AddPoint(engine::Node& content, std::string name, engine::Vec2 position) {
  auto& point = content.AddChild(std::move(name));
  // The node has no size: it only marks a position that the slide reads as a stop.
  point.Place({0.5f, 0.5f}, position, {0, 0});
  return point;
}

engine::Image& AddInterface(engine::Node& content) {
  // As tall as the screen allows (a landscape screen gets a shorter list), centred.
  auto& panel = style::AddPanel(content, "dialogueInterface");
  panel.anchorMin = {0.5f, 0};
  panel.anchorMax = {0.5f, 1};
  // The x anchors coincide, so the first number is the width itself. The y anchors span the
  // parent, so the second is added to its height: a parent 1920 tall gives 1920 - 2 * 110 = 1700.
  panel.sizeDelta = {kPanelWidth, -2 * kPanelMargin};
  auto& header = style::AddPanel(panel, "header", style::Night);
  header.anchorMin = {0, 0};
  // Y runs downward here, so both anchors at 0 pin the header to the panel's top edge, and the
  // pivot makes it grow down from there.
  header.anchorMax = {1, 0};
  header.pivot = {0.5f, 0};
  header.sizeDelta = {0, kHeaderHeight};
  return panel;
}

engine::Image& AddCharacterIcon(engine::Image& panel) {
  // The header is found by name and used without a check, so AddInterface must have run before
  // this and the other header helpers, and the names must match.
  auto& icon = panel.Find("header")->AddChild<engine::Image>("characterIcon");
  icon.Place({0, 0.5f}, {36, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddTitle(engine::Image& panel) {
  auto& title = style::AddLabel(*panel.Find("header"), "tittleCharacterNameText", style::TitleFont * 0.8f);
  // The left inset is 36 + 120 + 30 = 186, clear of the icon; the right one is 120 + 60 = 180,
  // clear of the small continue button, which reaches 156 in from the edge.
  title.Stretch({36 + kIconSize + 30, 0}, {-kSmallContinueSize - 60, 0});
  title.align = engine::TextAlign::Left;
  title.bold = true;
  return title;
}

ButtonScalable& AddSmallContinue(engine::Image& panel, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = panel.Find("header")->AddChild<ButtonScalable>("smallContinueButton", bus, loop);
  // With the pivot in the middle this is the button's centre: -36 - 60 = -96, so it spans -156 to
  // -36 from the header's right edge.
  button.Place({1, 0.5f}, {-36 - kSmallContinueSize / 2, 0}, {kSmallContinueSize, kSmallContinueSize});
  button.pivot = {0.5f, 0.5f};  // shrinks about its middle
  auto& arrow = button.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/ArrowRight.svg"});
  arrow.Stretch();
  arrow.raycastTarget = false;
  return button;
}

engine::ScrollView& AddScroll(engine::Image& panel) {
  auto& scroll = panel.AddChild<engine::ScrollView>("scrollRect");
  // The list fills what header and footer leave: a panel 1700 tall gives 1700 - 180 - 220 = 1300.
  // A node view is 1840 tall, so its lower part has to be scrolled to.
  scroll.Stretch({0, kHeaderHeight}, {0, -kFooterHeight});
  scroll.horizontal = false;
  return scroll;
}

ButtonScalable& AddBigContinue(engine::Image& panel, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(panel, "bigContinueButton", bus, loop);
  button.Place({0.5f, 1}, {0, -kFooterHeight / 2}, kBigContinueSize);
  button.pivot = {0.5f, 0.5f};  // centred in the footer, shrinking about its middle
  return button;
}

engine::Text& AddContinueLabel(ButtonScalable& button) {
  auto& label = style::AddLabel(button, "label", style::ButtonFont);
  label.bold = true;
  return label;
}

engine::Image& AddBlockScreen(engine::Node& content) {
  auto& block = content.AddChild<engine::Image>("blockScreen");
  block.Stretch();
  block.color = engine::Color{0, 0, 0, 0};  // invisible, yet it takes every tap
  return block;
}

}  // namespace

DialogueScreen::DialogueScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Dialogue, bus, loop),
      background(AddBackground(content)),
      animationPoint1(AddPoint(content, "animationPoint1", {0, engine::kPortraitCanvas.y})),  // below the screen
      animationPoint2(AddPoint(content, "animationPoint2", {0, -40})),
      animationPoint3(AddPoint(content, "animationPoint3", {0, 0})),
      dialogueInterface(AddInterface(content)),
      characterIcon(AddCharacterIcon(dialogueInterface)),
      tittleCharacterNameText(AddTitle(dialogueInterface)),
      smallContinueButton(AddSmallContinue(dialogueInterface, bus, loop)),
      scrollRect(AddScroll(dialogueInterface)),
      bigContinueButton(AddBigContinue(dialogueInterface, bus, loop)),
      blockScreen(AddBlockScreen(content)),
      bigPhoto(content, bus, loop),
      _continueLabel(AddContinueLabel(bigContinueButton)) {
  // Bottom to top: the dim, the panel's stops, the panel, the input block while the node plays,
  // then the full-size photo over all of it.
  content.SetChildOrder({&background, &animationPoint1, &animationPoint2, &animationPoint3, &dialogueInterface,
                         &blockScreen, &bigPhoto.fullSizeContentBackground, &bigPhoto.photoInterface,
                         &bigPhoto.crystalsWidget});
  engine::Node& header = *dialogueInterface.Find("header");
  dialogueInterface.SetChildOrder({&header, &scrollRect, &bigContinueButton});
  header.SetChildOrder({&characterIcon, &tittleCharacterNameText, &smallContinueButton});
  _continueLabel.SetLocalizationKey("DialogueScreen.Continue");
}

void DialogueScreen::Construct(DialogueDataProvider& dialogueDataProvider, NpcController& npcController,
                               UserData& userData, TutorialProvider& tutorialProvider) {
  _dialogueDataProvider = &dialogueDataProvider;
  _npcController = &npcController;
  _tutorialProvider = &tutorialProvider;
  // The user data is passed on to the full-size photo and not kept by the screen.
  bigPhoto.Construct(npcController, userData);
}

void DialogueScreen::Awake() {
  BaseScreen::Awake();
  _subscriptions += _bus.Subscribe<ShowDialoguePhotoMessage>([this](const ShowDialoguePhotoMessage&) {
    // UnlockScreen turned scrolling off for the choice of an answer. It comes back with the photo,
    // and position 0 is the list's bottom, where the reply lies.
    scrollRect.vertical = true;
    scrollRect.SetVerticalNormalizedPosition(0);
  });
  _subscriptions += _bus.Subscribe<ShowDialogueContinueButtonsMessage>(
      [this](const ShowDialogueContinueButtonsMessage&) { ShowContinueButtons(true); });
  // The chat's node views send the same message with their own parent type; the filter keeps their
  // photos from opening on this screen.
  _subscriptions += _bus.Subscribe<ShowDialogueBigPhoto>(
      [](const ShowDialogueBigPhoto& m) { return m.parentType == DialogueContentViewParentType::Dialogue; },
      [this](const ShowDialogueBigPhoto& m) { bigPhoto.ShowContent(m.nodeId, m.girlText); });
  _subscriptions += bigPhoto.buyContentButton.onClick.Add(
      [this] { bigPhoto.BuyContent(_dialogueDataProvider->GetCurrentNode()); });
  _subscriptions += smallContinueButton.onClick.Add([this] { Continue(); });
  _subscriptions += bigContinueButton.onClick.Add([this] { Continue(); });
}

void DialogueScreen::Start() {
  BaseScreen::Start();
  // Clearing has to come before borrowing, or the borrowed view would be among the children
  // removed.
  TransformExtensions::ClearChildren(scrollRect.Content());
  _view = &_dialogueDataProvider->GetDialogueContentView(scrollRect.Content());
  _view->InitializeData(DialogueContentViewParentType::Dialogue);
  // The tutorial target can be set up only now, since the answers panel belongs to the view just
  // borrowed.
  _answersTarget.emplace(_view->playerAnswers, TutorialTargets::DialogueAnswers);
}

void DialogueScreen::OnShow() {
  // A photo left open at the last showing would otherwise cover the new node.
  bigPhoto.Close();
  bigPhoto.RefreshCrystals();
  const std::string characterId = _npcController->GetCurrentCharacterId();
  tittleCharacterNameText.text = _npcController->GetLocalizeCharacterName(characterId);
  const auto& characters = _npcController->GetNpcSettings();
  const auto character = std::ranges::find(characters, characterId, &NpcSettings::id);
  // An id missing from the settings gives an empty sprite, not a read past the end of the list.
  characterIcon.sprite = character == characters.end() ? engine::Sprite{} : character->iconCharacter;

  blockScreen.active = true;
  ShowContinueButtons(false);
  // The same view serves each showing and may still hold the last node's bubbles, which would be
  // seen during the slide.
  _view->HideViews();

  // The panel goes to its start below the screen at once, so it does not appear in its resting
  // place before the first step of the slide.
  dialogueInterface.anchoredPosition = animationPoint1.anchoredPosition;
  const DialogueSerializer::Node* node = _dialogueDataProvider->GetCurrentNodeData();
  // Copied because a language change during the slide reloads the dialogue and would leave the
  // pointer dangling.
  _shownNode = node ? std::optional(*node) : std::nullopt;
  const auto move = [this](engine::Vec2 position) { dialogueInterface.anchoredPosition = position; };
  engine::Sequence slideIn;
  slideIn.Append(engine::MoveTween(animationPoint1.anchoredPosition, animationPoint2.anchoredPosition,
                                   FirstMoveDuration, move)
                     .SetEase(engine::Ease::InOutSine));
  // The first move carries the panel 40 units above its resting place (y -40); this one settles it
  // back down to 0.
  slideIn.Append(engine::MoveTween(animationPoint2.anchoredPosition, animationPoint3.anchoredPosition,
                                   SecondMoveDuration, move)
                     .SetEase(engine::Ease::InOutSine));
  slideIn.OnComplete([this] { PlayNode(); });
  _slideIn = _loop.Play(std::move(slideIn));
}

void DialogueScreen::PlayNode() {
  scrollRect.SetContentSize({scrollRect.Size().x, DialogueContentView::Height});
  // Position 1 is the top, so the character's line is in sight when the node begins, wherever the
  // last one left the list.
  scrollRect.SetVerticalNormalizedPosition(1);
  if (!_shownNode) {
    // Nothing to play (the dialogue has no such node): the player may still leave.
    engine::Log::Error("Dialogue: no node " + std::to_string(_dialogueDataProvider->GetCurrentNode()) + " to show");
    UnlockScreen();
    // With no node playing, no reply will ask for the continue buttons, so they are shown here.
    ShowContinueButtons(true);
    return;
  }
  _view->InitializeNode(*_shownNode);
  // ShowAnimation takes no node and plays the one InitializeNode has just stored, so the two calls
  // keep this order. The answers can be tapped only once the callback has lifted the block.
  _view->ShowAnimation([this] { UnlockScreen(); });
}

void DialogueScreen::UnlockScreen() {
  // The list stays at the top while the player chooses; the photo message makes it scrollable
  // again.
  scrollRect.vertical = false;
  // The block goes before the tutorial starts, so the answers it points at can already be tapped.
  blockScreen.active = false;
  if (!_tutorialProvider->IsTutorialShown(TutorialType::DialogueScreen)) {
    _bus.Publish(TutorialStartMessage{TutorialType::DialogueScreen});
  }
}

void DialogueScreen::ShowContinueButtons(bool shown) {
  smallContinueButton.active = shown;
  bigContinueButton.active = shown;
}

void DialogueScreen::Continue() {
  // The return to the main screen is requested first, then its UI is enabled, and only then are
  // the offers asked for.
  ReturnToMain();
  _bus.Publish(EnableMainUIMessage{});
  _bus.Publish(ShowOffersMessage{});
}
