/*
 * Builds the chat's nodes once in the constructor, wires messages and buttons in Awake and refills
 * the list on every show. The exchanges are borrowed from DialogueDataProvider's pool: ShowNodes
 * takes one view per node, OnHide gives them back, and dialogueContentViews records which are out.
 * Construct has to come before the first show, because OnShow works through the pointers it sets.
 * A tapped photo arrives as a bus message, and its node id is kept for the purchase that may
 * follow.
 */
#include "game/dialogue/ChatScreen.h"

#include <algorithm>
#include <string>

#include "game/characters/NpcController.h"
#include "game/core/UserData.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/dialogue/DialogueMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr float kHeaderHeight = 200;
constexpr float kIconSize = 120;
constexpr float kBackSize = 120;
constexpr engine::Vec2 kGiftSize{360, 120};
constexpr float kGiftFont = 40;  // "Подарок" fits beside the box
constexpr float kListTop = kHeaderHeight + 20;

engine::Image& AddBackground(engine::Node& content) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Night;
  return background;
}

engine::Image& AddHeader(engine::Node& content) {
  auto& header = content.AddChild<engine::Image>("header");
  header.anchorMin = {0, 0};
  header.anchorMax = {1, 0};
  header.pivot = {0.5f, 0};
  header.sizeDelta = {0, kHeaderHeight};
  header.color = style::Plum;
  return header;
}

ButtonScalable& AddBackButton(engine::Image& header, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& back = style::AddRoundBackButton(header, "backButton", kBackSize, bus, loop);
  back.anchorMin = back.anchorMax = {0, 0.5f};
  back.anchoredPosition = {30 + kBackSize / 2, 0};
  return back;
}

engine::Image& AddCharacterIcon(engine::Image& header) {
  auto& icon = header.AddChild<engine::Image>("characterIcon");
  icon.Place({0, 0.5f}, {30 + kBackSize + 30, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddTitle(engine::Image& header) {
  auto& title = style::AddLabel(header, "tittleCharacterNameText", style::TitleFont * 0.8f);
  // The left inset is 30 + 120 + 30 + 120 + 30 = 330, past the back button and the icon. The right
  // inset is 360 + 60 = 420, the gift button with 30 on either side of it. A change to any of
  // those sizes moves the title with it.
  title.Stretch({30 + kBackSize + 30 + kIconSize + 30, 0}, {-kGiftSize.x - 60, 0});
  title.align = engine::TextAlign::Left;
  title.bold = true;
  return title;
}

ButtonScalable& AddGiftButton(engine::Image& header, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& gift = style::AddButton(header, "giftButton", bus, loop, style::Rose);
  // The x is the button's centre once the pivot moves to the middle below: -30 - 180 = -210, which
  // leaves its right edge 30 inside the header's.
  gift.Place({1, 0.5f}, {-30 - kGiftSize.x / 2, 0}, kGiftSize);
  gift.pivot = {0.5f, 0.5f};
  // Half the height of 120 gives a radius of 60, so the ends are fully round. The lookup depends
  // on style::AddButton naming its picture "background".
  gift.Find<engine::Image>("background")->cornerRadius = kGiftSize.y / 2;
  return gift;
}

// The gift box on the left, the word beside it.
engine::Text& AddGiftLabel(ButtonScalable& gift) {
  auto& icon = gift.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Upgrades.svg"});
  icon.Place({0, 0.5f}, {14, 0}, {kGiftSize.y - 20, kGiftSize.y - 20});
  icon.raycastTarget = false;
  auto& label = style::AddLabel(gift, "label", kGiftFont);
  label.Stretch({kGiftSize.y - 10, 0}, {-16, 0});
  label.bold = true;
  return label;
}

engine::ScrollView& AddScroll(engine::Node& content) {
  auto& scroll = content.AddChild<engine::ScrollView>("scrollRect");
  scroll.Stretch({0, kListTop}, {0, 0});
  scroll.horizontal = false;
  return scroll;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// header has to stay declared before the nodes added to it, and giftButton before _giftLabel, or a
// helper would receive a reference that is not bound yet.
ChatScreen::ChatScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Chat, bus, loop),
      background(AddBackground(content)),
      header(AddHeader(content)),
      backButton(AddBackButton(header, bus, loop)),
      characterIcon(AddCharacterIcon(header)),
      tittleCharacterNameText(AddTitle(header)),
      giftButton(AddGiftButton(header, bus, loop)),
      scrollRect(AddScroll(content)),
      bigPhoto(content, bus, loop),
      _giftLabel(AddGiftLabel(giftButton)) {
  // Bottom to top: the background, the list scrolling beneath the header, the header, then the
  // full-size photo over all of it.
  content.SetChildOrder({&background, &scrollRect, &header, &bigPhoto.fullSizeContentBackground,
                         &bigPhoto.photoInterface, &bigPhoto.crystalsWidget});
  header.SetChildOrder({&backButton, &characterIcon, &tittleCharacterNameText, &giftButton});
  _giftLabel.SetLocalizationKey("ChatScreen.Gift");
}

void ChatScreen::Construct(NpcController& npcController, DialogueDataProvider& dialogueDataProvider,
                           UserData& userData) {
  _npcController = &npcController;
  _dialogueDataProvider = &dialogueDataProvider;
  bigPhoto.Construct(npcController, userData);
}

void ChatScreen::Awake() {
  BaseScreen::Awake();
  // Views publish this message with their own parent type, so the filter keeps the screen from
  // opening photos tapped in a view that belongs elsewhere.
  _subscriptions += _bus.Subscribe<ShowDialogueBigPhoto>(
      [](const ShowDialogueBigPhoto& m) { return m.parentType == DialogueContentViewParentType::Chat; },
      [this](const ShowDialogueBigPhoto& m) {
        // The buy button's handler carries no node, so this index is what tells it which photo is
        // open.
        currentNodeIndex = m.nodeId;
        bigPhoto.ShowContent(m.nodeId, m.girlText);
      });
  _subscriptions += bigPhoto.buyContentButton.onClick.Add([this] { bigPhoto.BuyContent(currentNodeIndex); });
  _subscriptions += giftButton.onClick.Add([this] { OnGift(); });
  _subscriptions += backButton.onClick.Add([this] { OnBack(); });
}

void ChatScreen::Start() {
  BaseScreen::Start();
  TransformExtensions::ClearChildren(scrollRect.Content());
}

void ChatScreen::OnShow() {
  // A photo left open at the last visit would otherwise still cover the list.
  bigPhoto.Close();
  bigPhoto.RefreshCrystals();
  const std::string characterId = _npcController->GetCurrentCharacterId();
  tittleCharacterNameText.text = _npcController->GetLocalizeCharacterName(characterId);
  const auto& characters = _npcController->GetNpcSettings();
  const auto character = std::ranges::find(characters, characterId, &NpcSettings::id);
  // A character missing from the settings gets an empty sprite instead of a read through the end
  // iterator.
  characterIcon.sprite = character == characters.end() ? engine::Sprite{} : character->iconCharacter;
  ShowNodes();
  RefreshGiftButton();
}

// Shown again without a hide in between, the list is rebuilt from the same pool rather than stacked.
void ChatScreen::ShowNodes() {
  // Called here only to hand back the views on display; with none out it does nothing.
  OnHide();
  const auto& dialogue = _dialogueDataProvider->GetDialogueData();
  const int currentNode = _dialogueDataProvider->GetCurrentNode();
  float top = 0;
  if (dialogue) {
    // The current node is included: at node 2 the list holds nodes 0, 1 and 2. A negative node
    // leaves it empty, and a node past the end of the dialogue stops at the last one.
    for (std::size_t i = 0; i < dialogue->Nodes.size() && static_cast<int>(i) <= currentNode; ++i) {
      DialogueContentView& view = _dialogueDataProvider->GetDialogueContentView(scrollRect.Content());
      view.InitializeData(DialogueContentViewParentType::Chat);
      // Has to come before InitializeChatView, which reads the node stored here.
      view.InitializeNode(dialogue->Nodes[i]);
      view.InitializeChatView();
      view.rectTransform.anchoredPosition = {0, top};
      top += DialogueContentView::Height + ViewGap;
      dialogueContentViews.push_back(&view);
    }
  }
  // Each view adds a gap after itself, so the last gap is taken off again. An empty list would
  // give 0 - 40, hence the floor at 0.
  scrollRect.SetContentSize({scrollRect.Size().x, std::max(0.f, top - ViewGap)});
  scrollRect.SetVerticalNormalizedPosition(1);
}

void ChatScreen::RefreshGiftButton() {
  // With 3 of 3 gifts bought the button goes dead. The counts are read only on show, so a change
  // while the chat is open is not reflected until the next one.
  giftButton.interactable = _npcController->GetBoughtGiftsCount() < _npcController->GetAllGiftCount();
  giftButton.alpha = giftButton.interactable ? 1.f : 0.45f;  // a button that cannot be tapped looks spent
}

void ChatScreen::OnHide() {
  for (DialogueContentView* view : dialogueContentViews) _dialogueDataProvider->ReturnObject(*view);
  // Without the clear, the next show would return the same views to the pool a second time.
  dialogueContentViews.clear();
}

void ChatScreen::OnGift() {
  // The chat is dismissed before its successor is asked for. In portrait the upgrade click follows
  // the request for the main screen; in landscape the upgrades have a screen of their own, so one
  // message is enough.
  _bus.Publish(ChangeScreenMessage{ScreenId::Chat, false});
  if (_dialogueDataProvider->IsVerticalOrientation()) {
    _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
    _bus.Publish(UpgradeClickMessage{});
  } else {
    _bus.Publish(ChangeScreenMessage{ScreenId::Upgrades, true});
  }
}

void ChatScreen::OnBack() {
  ReturnToMain();
  _bus.Publish(EnableMainUIMessage{});
  _bus.Publish(ShowOffersMessage{});
}
