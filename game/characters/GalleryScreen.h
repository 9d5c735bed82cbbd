#pragma once
// The gallery: every character's content items as a grid of thumbnails under her header, with
// the share of all items unlocked on the slider at the top. A tapped thumbnail shows its item
// full size: an open one as it is (a video plays its loop), one waiting to be bought blurred with
// its price and the buy button, a locked one (reached only by the tutorial) blurred without a way
// to buy it. Prices and purchases are the tapped thumbnail's own character's. The first look at an
// open item here, or its purchase here, takes the item's gallery reward flag, which clears its
// new-item indicator; the reward the item carries is not granted. The list is made again on every
// show and after each flag taken, and the tutorial's two targets are registered again with it.
//
// The first time, the tutorial's thumbnail step comes half a second after the show (the screen
// takes no taps meanwhile); its end opens the first thumbnail, and the end of the next step
// closes the full-size view again.
//
//   Gallery
//     background, titleText
//     gallerySlider/track, sliderFillArea, countPhotoText
//     galleryContentContainer//<character id>_galleryTittle/icon, nameText, photoCountText
//                            //<character id>_gallery_content_<i>   (ContentButton.h), its openButton
//     backGalleryButton
//     blockScreen                 takes every tap while the tutorial step is on its way
//     fullSizeContentBackground, fullSizeContent/frame, fullSizeContainer, buyContent/buyContentButton/costText,
//                                               fullSizeBackButton
//     crystalsWidget/crystalsText
//     dollarsParticles, crystalsParticles, energyParticles

#include <memory>
#include <string>
#include <vector>

#include "engine/time/TimeBag.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/characters/ContentButton.h"
#include "game/characters/FullSizeContentView.h"
#include "game/characters/GalleryTittleGirl.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/TransformRegistrator.h"

class GameSettings;
class NpcController;
struct NpcSettings;
class TutorialProvider;
class UserData;

class GalleryScreen : public BaseScreen {
 public:
  GalleryScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(NpcController& npcController, UserData& userData, TutorialProvider& tutorialProvider,
                 GameSettings& gameSettings);
  void Awake() override;

  engine::Image& background;
  engine::Text& titleText;
  engine::Slider& gallerySlider;
  engine::Image& sliderFillArea;
  engine::Text& countPhotoText;
  engine::ScrollView& galleryContentContainer;  // the headers and thumbnails go into its Content()
  ButtonScalable& backGalleryButton;
  engine::Image& blockScreen;
  FullSizeContentView fullSize;
  engine::ParticleEffect& dollarsParticles;
  engine::ParticleEffect& crystalsParticles;
  engine::ParticleEffect& energyParticles;

  // The thumbnails of the latest build, in creation order.
  std::vector<std::unique_ptr<ContentButton>> contentButtons;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void InitButtons();
  float AddCharacter(const NpcSettings& character, float top);
  ContentButton& AddThumbnail(engine::Node& container, const std::string& npcId, int index, const NpcContent& item,
                              GalleryContentStatus status);
  void ShowOverallCount();
  void RegisterTutorialTargets();
  void Open(const std::string& npcId, int index);
  void Buy();
  void Back();
  void Layout();

  NpcController* _npcController = nullptr;
  TutorialProvider* _tutorialProvider = nullptr;
  GameSettings* _gameSettings = nullptr;
  std::vector<std::unique_ptr<GalleryTittleGirl>> _headers;
  std::unique_ptr<TransformRegistrator> _firstContentTarget;
  std::unique_ptr<TransformRegistrator> _fullSizeBackTarget;
  std::string _openCharacterId;  // the item open full size
  int _openIndex = -1;
  LocalizedText _title;
  LocalizedText _backLabel;
  engine::TimeBag _time;
};
