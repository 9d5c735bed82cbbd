/*
 * Lists every character's content as thumbnails under headers and opens a tapped one full size,
 * where it can be bought. InitButtons makes the whole list anew from NpcController on each show,
 * and again when a purchase or a newly taken reward changes a thumbnail's look; it works from the
 * top down, each AddCharacter starting where the last one ended. A tap goes to Open, which
 * remembers the character and index that Buy later uses. Construct has to run before the screen is
 * laid out or shown, because the layout, the list and the tutorial all read what it stores.
 */
#include "game/characters/GalleryScreen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/data/Format.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/core/GameSettings.h"
#include "game/core/UserData.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialPause.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

constexpr float kSideMargin = 40;
constexpr float kThumbnailGap = 30;
constexpr float kHeaderGap = 24;  // between a header and its thumbnails
constexpr float kSectionGap = 60;  // between one character's thumbnails and the next header

// Top to bottom: the title, the slider, the list, the back button; landscape has less height.
struct Frame {
  // Both constants below fill these fields by position, so a field moved or inserted here changes
  // what their numbers mean.
  float titleTop, titleHeight, sliderTop, sliderHeight, listTop, backHeight, bottomMargin;
};
constexpr Frame kPortrait{60, 110, 190, 64, 300, 140, 60};
constexpr Frame kLandscape{24, 90, 124, 52, 206, 120, 28};
constexpr float kSliderWidth = 760;

engine::Image& AddBackground(engine::Node& content) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Night;  // the gallery covers the hub, its bar too: it has its own way back
  return background;
}

engine::Text& AddTitle(engine::Node& content) {
  auto& title = style::AddLabel(content, "titleText", style::TitleFont);
  title.bold = true;
  return title;
}

engine::Slider& AddSlider(engine::Node& content) {
  auto& slider = content.AddChild<engine::Slider>("gallerySlider");
  auto& track = slider.AddChild<engine::Image>("track");
  track.Stretch();
  track.color = style::Plum;
  track.cornerRadius = 28;
  track.raycastTarget = false;
  track.SetAsFirstSibling();
  slider.Fill().name = "sliderFillArea";
  slider.Fill().color = style::Gold;
  slider.Fill().cornerRadius = 28;
  return slider;
}

engine::Text& AddCount(engine::Slider& slider) {
  auto& count = style::AddLabel(slider, "countPhotoText", 38);
  count.bold = true;
  return count;
}

engine::ScrollView& AddList(engine::Node& content) {
  auto& list = content.AddChild<engine::ScrollView>("galleryContentContainer");
  list.horizontal = false;
  return list;
}

engine::Image& AddBlockScreen(engine::Node& content) {
  auto& block = content.AddChild<engine::Image>("blockScreen");
  block.Stretch();
  block.color = engine::Color::Rgba(0, 0, 0, 0);  // invisible, yet it takes every tap
  block.active = false;
  return block;
}

engine::ParticleEffect& AddParticles(engine::Node& content, std::string name) {
  auto& particles = content.AddChild<engine::ParticleEffect>(std::move(name));
  particles.Stretch();
  return particles;
}

// Thumbnails in rows as wide as the list allows, the rows centred.
class Grid {
 public:
  // The last column needs no gap after it, so one gap is added to the width before dividing: a
  // list 1000 wide gives 1030 / 330, so 3 columns, and a left margin of (1000 - 960) / 2 = 20. At
  // least one column is kept, since Cell and Height divide by _columns. _left is worked out from
  // _columns, which must stay declared before it.
  explicit Grid(float width)
      : _columns(std::max(1, static_cast<int>((width + kThumbnailGap) / kStep.x))),
        _left((width - (static_cast<float>(_columns) * kStep.x - kThumbnailGap)) / 2) {}

  // The top left corner of thumbnail `index`.
  engine::Vec2 Cell(int index) const {
    // With 3 columns and a margin of 20, index 4 falls in column 1 of row 1: x = 20 + 330 = 350, y
    // = 430.
    return {_left + static_cast<float>(index % _columns) * kStep.x, static_cast<float>(index / _columns) * kStep.y};
  }
  float Height(int count) const {
    // Rounds up, so a part-filled row counts: 7 thumbnails in 3 columns make (7 + 2) / 3 = 3 rows,
    // 3 * 430 - 30 = 1260 high. For a count of 0 the sum is -30, which the floor turns into 0.
    const int rows = (count + _columns - 1) / _columns;
    return std::max(0.f, static_cast<float>(rows) * kStep.y - kThumbnailGap);
  }

 private:
  static constexpr engine::Vec2 kStep{ContentButton::Size.x + kThumbnailGap, ContentButton::Size.y + kThumbnailGap};
  int _columns;
  float _left;
};

// A node across the list's width, `top` below the list's top edge.
void PlaceInList(engine::Node& node, float top, float height) {
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 0};
  node.pivot = {0.5f, 0};
  node.anchoredPosition = {0, top};
  // The anchors span the width and meet at the top, so 0 means the full width, while the second
  // value is the height itself; AddCharacter reads it back.
  node.sizeDelta = {0, height};
}

}  // namespace

GalleryScreen::GalleryScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Gallery, bus, loop),
      background(AddBackground(content)),
      titleText(AddTitle(content)),
      gallerySlider(AddSlider(content)),
      sliderFillArea(gallerySlider.Fill()),
      countPhotoText(AddCount(gallerySlider)),
      galleryContentContainer(AddList(content)),
      backGalleryButton(style::AddButton(content, "backGalleryButton", bus, loop)),
      blockScreen(AddBlockScreen(content)),
      fullSize(content,
               {.panel = "fullSizeContent", .cost = "costText", .back = "fullSizeBackButton", .buyLabelKey = "Gallery.Buy"},
               bus, loop),
      dollarsParticles(AddParticles(content, "dollarsParticles")),
      crystalsParticles(AddParticles(content, "crystalsParticles")),
      energyParticles(AddParticles(content, "energyParticles")),
      _title(titleText),
      _backLabel(menu::AddBackLook(backGalleryButton)) {
  // Bottom to top: the list and its frame, the tutorial's block, the full-size view over all of it.
  content.SetChildOrder({&background, &titleText, &gallerySlider, &galleryContentContainer, &backGalleryButton,
                         &blockScreen, &fullSize.fullSizeContentBackground, &fullSize.panel, &fullSize.crystalsWidget,
                         &dollarsParticles, &crystalsParticles, &energyParticles});
  gallerySlider.SetChildOrder({gallerySlider.Find("track"), &sliderFillArea, &countPhotoText});
  _title.SetLocalizationKey("Gallery.Title");
  _backLabel.SetLocalizationKey("Gallery.Back");
}

// The layout waits for the settings: it follows the orientation.
void GalleryScreen::Construct(NpcController& npcController, UserData& userData, TutorialProvider& tutorialProvider,
                              GameSettings& gameSettings) {
  fullSize.Construct(npcController, userData);
  _npcController = &npcController;
  _tutorialProvider = &tutorialProvider;
  _gameSettings = &gameSettings;
  Layout();
}

void GalleryScreen::Awake() {
  BaseScreen::Awake();
  _subscriptions += fullSize.buyContentButton.onClick.Add([this] { Buy(); });
  _subscriptions += backGalleryButton.onClick.Add([this] { Back(); });
  const auto tutorialEnd = [](TutorialType type) {
    return [type](const TutorialEndMessage& m) { return m.tutorialType == type; };
  };
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(tutorialEnd(TutorialType::GalleryContentButton),
                                                       [this](const TutorialEndMessage&) {
                                                         // The list is remade while the screen lives, so the
                                                         // first thumbnail is looked up when the message
                                                         // comes. Click runs its handler even if the item is
                                                         // locked and takes no taps.
                                                         if (!contentButtons.empty()) contentButtons.front()->Click();
                                                       });
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(tutorialEnd(TutorialType::GalleryBackButton),
                                                       [this](const TutorialEndMessage&) { fullSize.Close(); });
}

void GalleryScreen::Layout() {
  const bool horizontal = _gameSettings->orientationType == OrientationType::Horizontal;
  const Frame& frame = horizontal ? kLandscape : kPortrait;
  titleText.Place({0.5f, 0}, {0, frame.titleTop}, {kSliderWidth, frame.titleHeight});
  gallerySlider.Place({0.5f, 0}, {0, frame.sliderTop}, {kSliderWidth, frame.sliderHeight});
  // The list stops one thumbnail gap above the back button: 60 + 140 + 30 = 230 from the bottom in
  // portrait, 28 + 120 + 30 = 178 in landscape.
  const float listBottom = frame.bottomMargin + frame.backHeight + kThumbnailGap;
  galleryContentContainer.Stretch({kSideMargin, frame.listTop}, {-kSideMargin, -listBottom});
  backGalleryButton.Place({0.5f, 1}, {0, -frame.bottomMargin}, {menu::RowWidth, frame.backHeight});
  fullSize.Layout(horizontal ? OrientationType::Horizontal : OrientationType::Vertical);
}

void GalleryScreen::OnShow() {
  fullSize.Close();
  for (engine::ParticleEffect* particles : {&dollarsParticles, &crystalsParticles, &energyParticles}) {
    particles->Stop();
  }
  InitButtons();
  galleryContentContainer.SetVerticalNormalizedPosition(1);  // from the top
  // A wait left from an earlier show is dropped before a new one is added. The new one starts only
  // after InitButtons has registered the thumbnail that the tutorial points at.
  _time.Clear();
  _time += StartTutorialAfterPause(_loop, _bus, *_tutorialProvider, blockScreen, TutorialType::GalleryContentButton);
}

// A step on its way to a gallery no longer shown would point at nothing.
void GalleryScreen::OnHide() {
  _time.Clear();
  // The pause was handed this node; were it left active once the pause is cancelled, it would go
  // on taking every tap.
  blockScreen.active = false;
}

void GalleryScreen::InitButtons() {
  // The registrations go first: a new node may take a destroyed one's place in memory.
  _firstContentTarget.reset();
  _fullSizeBackTarget.reset();
  // The views go before their nodes: nothing may outlive the nodes it points at.
  contentButtons.clear();
  _headers.clear();
  TransformExtensions::ClearChildren(galleryContentContainer.Content());

  float top = 0;
  for (const NpcSettings& character : _npcController->GetNpcSettings()) top = AddCharacter(character, top);
  // AddCharacter leaves a section gap after every character, the last included, and that one is
  // taken off here. With no characters this gives -60, so the height is held at 0.
  galleryContentContainer.SetContentSize({galleryContentContainer.Size().x, std::max(0.f, top - kSectionGap)});
  ShowOverallCount();
  RegisterTutorialTargets();
}

// The character's header and thumbnails from `top` down the list; answers where the next one goes.
float GalleryScreen::AddCharacter(const NpcSettings& character, float top) {
  engine::Node& list = galleryContentContainer.Content();
  const auto content = _npcController->GetCharacterContent(character.id);
  auto& header = *_headers.emplace_back(std::make_unique<GalleryTittleGirl>(list, character.id + "_galleryTittle"));
  header.Init(character.iconCharacter, _npcController->GetLocalizeCharacterName(character.id),
              _npcController->GetOpenPhotosCharacterCount(character.id), static_cast<int>(content.size()));
  PlaceInList(header.row, top, GalleryTittleGirl::Height);
  top += GalleryTittleGirl::Height + kHeaderGap;

  const Grid grid(galleryContentContainer.Size().x);
  auto& container = list.AddChild(character.id + "_galleryContent");
  PlaceInList(container, top, grid.Height(static_cast<int>(content.size())));
  for (int i = 0; i < static_cast<int>(content.size()); ++i) {
    const auto& [item, status] = content[static_cast<std::size_t>(i)];
    AddThumbnail(container, character.id, i, item, status).btn.anchoredPosition = grid.Cell(i);
  }
  // sizeDelta.y is the grid's height that PlaceInList has just set. A character without content
  // has a height of 0 there and still takes up its header and the gaps.
  return top + container.sizeDelta.y + kSectionGap;
}

ContentButton& GalleryScreen::AddThumbnail(engine::Node& container, const std::string& npcId, int index,
                                           const NpcContent& item, GalleryContentStatus status) {
  const std::string name = engine::Format("{0}_gallery_content_{1}", npcId, index);
  ContentButton& thumbnail = *contentButtons.emplace_back(
      item.Type == ContentType::Video ? std::make_unique<ContentVideoButton>(container, name, _bus, _loop)
                                      : std::make_unique<ContentButton>(container, name, _bus, _loop));
  // npcId is captured by value, for the handler runs long after this call. The index counts within
  // the character, not within contentButtons: each character's first thumbnail has 0.
  thumbnail.Init(item, status, [this, npcId, index] { Open(npcId, index); });
  thumbnail.costIcon.sprite = _gameSettings->GetResourceSprite(item.costType);
  // The indicator marks an open item whose reward has not been taken yet; Open and Buy are where
  // it is taken.
  if (status == GalleryContentStatus::Open && !_npcController->IsGalleryContentRewardRecieved(item)) {
    thumbnail.ActivateIndicator();
  } else {
    thumbnail.DisableIndicator();
  }
  thumbnail.btn.anchorMin = thumbnail.btn.anchorMax = thumbnail.btn.pivot = {0, 0};
  return thumbnail;
}

// Items waiting to be bought count as unlocked. Without any content the bar stays empty.
void GalleryScreen::ShowOverallCount() {
  const int opened = _npcController->GetOpenPhotosCount();
  const int total = _npcController->GetContentCount();
  sliderFillArea.active = opened > 0;
  // 3 opened of 12 gives 0.25 and the text "3/12". The casts keep this from being a whole-number
  // division, which would give 0 until every item is opened.
  gallerySlider.SetValue(total > 0 ? static_cast<float>(opened) / static_cast<float>(total) : 0);
  countPhotoText.text = engine::Format("{0}/{1}", opened, total);
}

void GalleryScreen::RegisterTutorialTargets() {
  // With no thumbnails nothing is registered; InitButtons has already reset the old registration.
  if (!contentButtons.empty()) {
    _firstContentTarget =
        std::make_unique<TransformRegistrator>(contentButtons.front()->btn, TutorialTargets::GalleryFirstContent);
  }
  _fullSizeBackTarget =
      std::make_unique<TransformRegistrator>(fullSize.backButton, TutorialTargets::GalleryFullSizeBackButton);
}

// The thumbnail's own character and index: prices and purchases are looked up there.
void GalleryScreen::Open(const std::string& npcId, int index) {
  const std::optional<GalleryContentStatus> status = fullSize.Show(npcId, index);
  if (!status) return;
  _openCharacterId = npcId;
  _openIndex = index;
  // Only an open item goes on to have its reward taken. The rebuild comes last because it destroys
  // the thumbnail whose tap is being handled, and npcId refers to the string that its handler
  // captured.
  if (*status != GalleryContentStatus::Open) return;
  // Taken for the first time, the flag clears the thumbnail's indicator: the list is made again.
  if (!_npcController->RecieveGalleryContentReward(*_npcController->GetNpcContent(npcId, index))) InitButtons();
}

void GalleryScreen::Buy() {
  if (!fullSize.Buy(_openCharacterId, _openIndex)) return;
  // The reward is taken before the list is made again, so that the new thumbnail is built from the
  // updated state. The result is not needed here: the purchase has changed the item's status, so
  // the list is remade either way.
  _npcController->RecieveGalleryContentReward(*_npcController->GetNpcContent(_openCharacterId, _openIndex));
  InitButtons();
}

// Leaves the gallery for the main screen; the full-size view has its own back button, which only
// closes that view.
void GalleryScreen::Back() {
  ReturnToMain();
  _bus.Publish(EnableMainUIMessage{});
  _bus.Publish(ShowOffersMessage{});
}
