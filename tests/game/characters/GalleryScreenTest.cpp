// The gallery as the player uses it, through taps on the canvas: the counts and the thumbnails'
// looks by status, the full-size view of each kind of item, the first look taking the reward flag,
// a purchase with crystals (and without enough of them), the way back, and the tutorial's steps.
#include "game/characters/GalleryScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Pointer.h"
#include "game/screens/TransformsRegistry.h"
#include "game/tutorial/TutorialPause.h"
#include "game/tutorial/TutorialTargets.h"
#include "tests/game/characters/CharacterScreenFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The small cast with ten items: Anna's four (Anna_1 carries a reward of 100 money) and Bella's
// six, of which Bella_1 costs 2 crystals and the others nothing.
std::vector<NpcSettings> GalleryCast() {
  std::vector<NpcSettings> characters = SmallCast();
  characters[0].content[0].reward = {.count = 100, .type = ResourceType::Money};
  NpcSettings& bella = characters[1];
  for (int i = 2; i <= 6; ++i) bella.content.push_back(Content("Bella_" + std::to_string(i), 0));
  return characters;
}

using Statuses = std::map<std::string, GalleryContentStatus>;

class GalleryScreenTest : public CharacterScreenFixture<GalleryScreen> {
 protected:
  explicit GalleryScreenTest(std::vector<NpcSettings> characters = GalleryCast())
      : CharacterScreenFixture(std::move(characters)) {
    Load({{"Gallery.csv",
           "key;English\n"
           "Gallery.Title;Gallery\nGallery.Buy;Unlock\nGallery.Back;Back\n"
           "Anna.CharacterName;Anna\nBella.CharacterName;Bella\n"}});
    settings.resourcesRewardData = {{ResourceType::Money, {"Art/Icons/Money.svg"}},
                                    {ResourceType::Crystals, {"Art/Icons/Crystals.svg"}}};
    TutorialDone(TutorialType::GalleryContentButton);
  }

  // The gallery made once and shown, over these statuses.
  void Show(const Statuses& statuses = {}) {
    for (const auto& [id, status] : statuses) {
      UserStaticStorage::Current()->intValues["available_content_" + id + "_"] = static_cast<int>(status);
    }
    if (!_made) Make();
    _made = true;
    Open();
  }
  static void RewardTaken(const std::string& id) {
    UserStaticStorage::Current()->intValues["gallery_reward_content_" + id + "_"] = 1;
  }
  static std::optional<int> RewardFlag(const std::string& id) { return StoredInt("gallery_reward_content_" + id + "_"); }
  static void TutorialDone(TutorialType type) {
    UserStaticStorage::Current()->intValues["tutorial_" + std::string(ToString(type)) + "_"] = 1;
  }
  // The full-size view in words: "closed" (with whatever of it is left), or what it shows (the
  // picture, or "animated" for a video's loop), ", blurred", and the buy panel's price and the
  // crystals when they are shown.
  std::string FullSize() {
    if (!Shown("fullSizeContent")) {
      std::string words = "closed";
      if (Shown("fullSizeContentBackground")) words += ", backdrop left";
      if (screen.fullSize.buyContent.active) words += ", buy panel left";
      if (Shown("crystalsWidget")) words += ", crystals left";
      return words;
    }
    engine::Node& container = screen.fullSize.fullSizeContainer;
    auto* picture = container.Find<engine::Image>("content");
    std::string words = container.Find<engine::SkeletonAnimation>("animatedContent") ? "animated"
                        : picture                                                   ? picture->sprite.path
                                                                                    : "nothing";
    if (!Shown("fullSizeContentBackground")) words += ", no backdrop";
    if (screen.fullSize.IsBlurred()) words += ", blurred";
    if (Shown("buyContent")) words += ", buy for " + Text("costText");
    if (Shown("crystalsWidget")) words += ", crystals " + Text("crystalsText");
    return words;
  }

 private:
  bool _made = false;
};

// Items waiting to be bought count as unlocked, in the header and on the slider.
TEST_F(GalleryScreenTest, TheHeadersAndTheSliderCountEveryItemThatIsNotLocked) {
  struct Case {
    Statuses statuses;
    float slider;
    bool fill;
    std::string overall, anna, bella;
  };
  const Case cases[] = {
      {{}, 0, false, "0/10", "0/4", "0/6"},
      {{{"Anna_1", GalleryContentStatus::Open},
        {"Anna_2", GalleryContentStatus::NeedToBuy},
        {"Bella_1", GalleryContentStatus::NeedToBuy}},
       0.3f, true, "3/10", "2/4", "1/6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overall);
    Show(c.statuses);
    EXPECT_FLOAT_EQ(screen.gallerySlider.Value(), c.slider);
    EXPECT_EQ(Shown("gallerySlider/sliderFillArea"), c.fill);
    EXPECT_EQ(Text("countPhotoText"), c.overall);
    EXPECT_EQ(Text("Anna_galleryTittle/photoCountText"), c.anna);
    EXPECT_EQ(Text("Bella_galleryTittle/photoCountText"), c.bella);
  }
  EXPECT_EQ(Text("Anna_galleryTittle/nameText"), "Anna");
  EXPECT_EQ(canvas.Find<engine::Image>(Path("Anna_galleryTittle/icon"))->sprite, cast[0].iconCharacter);
  ASSERT_EQ(screen.contentButtons.size(), 10u);
  EXPECT_EQ(screen.contentButtons[4]->btn.name, "Bella_gallery_content_0");
}

TEST_F(GalleryScreenTest, EachThumbnailLooksAsItsStatusHasIt) {
  struct Case {
    std::size_t index;
    GalleryContentStatus status;
    bool tappable, locked, blurred;
    std::string price;  // shown on the open button, empty when it is hidden
    bool video;
  };
  const Case cases[] = {
      {0, GalleryContentStatus::Open, true, false, false, "", false},
      {1, GalleryContentStatus::NeedToBuy, true, false, true, "5", true},
      {2, GalleryContentStatus::Close, false, true, false, "", false},
      {3, GalleryContentStatus::NeedToBuy, true, false, true, "3", false},
  };
  Statuses statuses;
  for (const Case& c : cases) statuses[cast[0].content[c.index].id] = c.status;
  Show(statuses);
  for (const Case& c : cases) {
    const std::string name = "Anna_gallery_content_" + std::to_string(c.index);
    SCOPED_TRACE(name);
    EXPECT_EQ(canvas.Find<engine::Image>(Path(name + "/preview"))->sprite, cast[0].content[c.index].preview);
    EXPECT_EQ(Pressable(name), c.tappable);
    EXPECT_EQ(Shown(name + "/lockImage"), c.locked);
    EXPECT_EQ(Shown(name + "/lockImage2"), c.locked);
    EXPECT_EQ(Shown(name + "/blurImage"), c.blurred);
    EXPECT_EQ(Shown(name + "/openButton"), !c.price.empty());
    if (!c.price.empty()) {
      EXPECT_EQ(Text(name + "/openButton/costValueText"), c.price);
      EXPECT_TRUE(Pressable(name + "/openButton"));
    }
    EXPECT_EQ(Shown(name + "/border"), c.video);
    EXPECT_EQ(Shown(name + "/goldenBorder"), c.video);
  }
  // The price is paid in the item's own resource.
  EXPECT_EQ(canvas.Find<engine::Image>(Path("Anna_gallery_content_3/openButton/costIcon"))->sprite.path,
            "Art/Icons/Money.svg");
  EXPECT_EQ(canvas.Find<engine::Image>(Path("Anna_gallery_content_1/openButton/costIcon"))->sprite.path,
            "Art/Icons/Crystals.svg");
}

TEST_F(GalleryScreenTest, OnlyAnOpenItemWhoseRewardIsNotTakenShowsTheNewItemIndicator) {
  RewardTaken("Anna_3");
  Show({{"Anna_1", GalleryContentStatus::Open},
        {"Anna_2", GalleryContentStatus::NeedToBuy},
        {"Anna_3", GalleryContentStatus::Open}});
  EXPECT_TRUE(Shown("Anna_gallery_content_0/indicator"));
  EXPECT_FALSE(Shown("Anna_gallery_content_1/indicator"));
  EXPECT_FALSE(Shown("Anna_gallery_content_2/indicator"));
  EXPECT_FALSE(Shown("Anna_gallery_content_3/indicator"));
}

// Without any content the slider stands at nothing rather than at 0 divided by 0.
class GalleryWithoutContentTest : public GalleryScreenTest {
 protected:
  GalleryWithoutContentTest() : GalleryScreenTest({Character("Anna")}) {}
};

TEST_F(GalleryWithoutContentTest, ShowsNoneOfNoneWithTheSliderEmpty) {
  Show();
  EXPECT_EQ(screen.gallerySlider.Value(), 0);
  EXPECT_FALSE(Shown("gallerySlider/sliderFillArea"));
  EXPECT_EQ(Text("countPhotoText"), "0/0");
  EXPECT_EQ(Text("Anna_galleryTittle/photoCountText"), "0/0");
  EXPECT_TRUE(screen.contentButtons.empty());
}

// The first look takes the reward flag (and only the flag: the reward itself is not granted);
// the list is made again without the indicator. The second look changes nothing.
TEST_F(GalleryScreenTest, TheFirstLookAtAnOpenItemTakesItsFlagOnceAndClearsItsIndicator) {
  SetMoney(50);
  Show({{"Anna_1", GalleryContentStatus::Open}});
  ASSERT_TRUE(Shown("Anna_gallery_content_0/indicator"));

  Tap("Anna_gallery_content_0");
  EXPECT_EQ(FullSize(), "Art/Anna_1.svg");
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowGalleryContent"));
  EXPECT_EQ(RewardFlag("Anna_1"), 1);
  EXPECT_FALSE(Shown("Anna_gallery_content_0/indicator"));
  EXPECT_EQ(Amount(ResourceType::Money), 50);
  for (const engine::ParticleEffect* particles :
       {&screen.dollarsParticles, &screen.crystalsParticles, &screen.energyParticles}) {
    EXPECT_FALSE(particles->IsPlaying());
  }

  Tap("fullSizeBackButton");
  messages.Clear();
  const int saves = storageRequests;
  Tap("Anna_gallery_content_0");
  EXPECT_EQ(FullSize(), "Art/Anna_1.svg");
  EXPECT_THAT(messages.Lines(), IsEmpty());
  EXPECT_EQ(storageRequests, saves);
  EXPECT_FALSE(Shown("Anna_gallery_content_0/indicator"));
}

TEST_F(GalleryScreenTest, AnOpenVideoPlaysItsLoopFullSize) {
  Show({{"Anna_2", GalleryContentStatus::Open}});
  Tap("Anna_gallery_content_1");
  EXPECT_EQ(FullSize(), "animated");
}

// Bella's item, bought while Anna is the current character: her price, her item.
TEST_F(GalleryScreenTest, BuyingABlurredItemPaysTheThumbnailsOwnPriceAndTakesTheFlagAtOnce) {
  SetCrystals(5);
  Show({{"Bella_1", GalleryContentStatus::NeedToBuy}});
  screen.galleryContentContainer.ScrollBy({0, -2000});  // her items are further down
  Tap("Bella_gallery_content_0");
  EXPECT_EQ(FullSize(), "Art/Bella_1.svg, blurred, buy for 2, crystals 5");
  EXPECT_THAT(messages.Lines(), IsEmpty());

  Tap("buyContentButton");
  EXPECT_EQ(Amount(ResourceType::Crystals), 3);
  EXPECT_EQ(Status("Bella_1"), 2);
  EXPECT_EQ(Status("Anna_1"), std::nullopt);
  EXPECT_EQ(RewardFlag("Bella_1"), 1);
  EXPECT_THAT(messages.Lines(), ElementsAre("Wasted Crystals 2", "BuyDialoguePhoto 0",
                                            "Analytic SpentHardResource 2 Anna-Bella_1", "ShowGalleryContent"));
  EXPECT_EQ(FullSize(), "Art/Bella_1.svg");
  // The list is made again: the item is open, and seen.
  EXPECT_FALSE(Shown("Bella_gallery_content_0/blurImage"));
  EXPECT_FALSE(Shown("Bella_gallery_content_0/indicator"));
  EXPECT_EQ(Text("Bella_galleryTittle/photoCountText"), "1/6");
}

TEST_F(GalleryScreenTest, ABoughtVideoStartsItsLoopAtOnce) {
  SetCrystals(5);
  Show({{"Anna_2", GalleryContentStatus::NeedToBuy}});
  Tap("Anna_gallery_content_1/openButton");  // the price on the thumbnail opens it too
  EXPECT_EQ(FullSize(), "Art/Anna_2.svg, blurred, buy for 5, crystals 5");
  Tap("buyContentButton");
  EXPECT_EQ(FullSize(), "animated");
  EXPECT_EQ(Amount(ResourceType::Crystals), 0);
}

TEST_F(GalleryScreenTest, TooFewCrystalsOpenTheBankAndLeaveTheViewAsItWas) {
  SetCrystals(4);
  Show({{"Anna_2", GalleryContentStatus::NeedToBuy}});
  Tap("Anna_gallery_content_1");
  Tap("buyContentButton");
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowBankOffers Crystals 2", "Screen Bank on"));
  EXPECT_EQ(Amount(ResourceType::Crystals), 4);
  EXPECT_EQ(Status("Anna_2"), 1);
  EXPECT_EQ(RewardFlag("Anna_2"), std::nullopt);
  EXPECT_EQ(FullSize(), "Art/Anna_2.svg, blurred, buy for 5, crystals 4");
  EXPECT_TRUE(Shown("Anna_gallery_content_1/blurImage"));
}

TEST_F(GalleryScreenTest, ALockedThumbnailDoesNothingWhenTapped) {
  Show();
  const engine::Rect rect = Find("Anna_gallery_content_2")->WorldRect();
  const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  engine::Pointer finger(canvas);
  finger.Down(centre);
  finger.Up(centre);
  EXPECT_EQ(FullSize(), "closed");
  EXPECT_THAT(messages.Lines(), IsEmpty());
}

// The tutorial's click reaches the first thumbnail whatever its status: after a restart it can
// be a locked item, which is shown blurred with nothing to buy.
TEST_F(GalleryScreenTest, ALockedItemReachedByTheTutorialCannotBeBought) {
  SetCrystals(50);
  Show();
  bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::GalleryContentButton});
  EXPECT_EQ(FullSize(), "Art/Anna_1.svg, blurred");
  screen.fullSize.buyContentButton.onClick.Invoke();
  EXPECT_EQ(Amount(ResourceType::Crystals), 50);
  EXPECT_EQ(Status("Anna_1"), std::nullopt);
  EXPECT_THAT(messages.Lines(), IsEmpty());
}

// The back button of the full-size view, and the end of the tutorial's back step, close all of it.
TEST_F(GalleryScreenTest, ClosingTheFullSizeViewTakesItsBackdropAndBuyPanelWithIt) {
  for (const bool byTutorial : {false, true}) {
    SCOPED_TRACE(byTutorial ? "the tutorial's step" : "the back button");
    Show({{"Anna_2", GalleryContentStatus::NeedToBuy}});
    Tap("Anna_gallery_content_1");
    ASSERT_EQ(FullSize(), "Art/Anna_2.svg, blurred, buy for 5, crystals 0");
    if (byTutorial) {
      bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::GalleryBackButton});
    } else {
      Tap("fullSizeBackButton");
    }
    EXPECT_EQ(FullSize(), "closed");
    EXPECT_TRUE(Pressable("backGalleryButton"));
  }
}

TEST_F(GalleryScreenTest, BackReturnsToTheMainScreenAndItsOffers) {
  Show();
  Tap("backGalleryButton");
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Gallery off", "Screen Main on", "EnableMainUI", "ShowOffers"));
  EXPECT_FALSE(screen.IsShown());
}

TEST_F(GalleryScreenTest, EveryShowStartsWithTheListAlone) {
  Show({{"Anna_1", GalleryContentStatus::Open}});
  Tap("Anna_gallery_content_0");
  screen.crystalsParticles.Play();
  bus.Publish(ChangeScreenMessage{ScreenId::Gallery, false});
  Show();
  EXPECT_EQ(FullSize(), "closed");
  EXPECT_FALSE(screen.crystalsParticles.IsPlaying());
  EXPECT_TRUE(Pressable("Anna_gallery_content_0"));
}

// Until the thumbnail step is done, each show holds the taps for the tutorial's pause and then
// starts it; a gallery closed meanwhile starts nothing.
TEST_F(GalleryScreenTest, TheThumbnailStepComesAfterThePauseOfEveryShowUntilItIsDone) {
  UserStaticStorage::Current()->intValues.erase("tutorial_GalleryContentButton_");
  Show({{"Anna_1", GalleryContentStatus::Open}});
  EXPECT_FALSE(Pressable("Anna_gallery_content_0")) << "the block screen holds the taps";
  loop.Advance(TutorialStartDelay);
  EXPECT_THAT(messages.Lines(), ElementsAre("TutorialStart GalleryContentButton"));
  EXPECT_TRUE(Pressable("Anna_gallery_content_0"));

  Show();
  bus.Publish(ChangeScreenMessage{ScreenId::Gallery, false});
  loop.Advance(1);
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Gallery off"));
  EXPECT_FALSE(Shown("blockScreen"));

  TutorialDone(TutorialType::GalleryContentButton);
  Show();
  EXPECT_TRUE(Pressable("Anna_gallery_content_0"));
  loop.Advance(1);
  EXPECT_THAT(messages.Lines(), IsEmpty());
}

// The end of the thumbnail step opens the first thumbnail, the end of the back step closes it;
// the steps point at targets registered anew with every list.
TEST_F(GalleryScreenTest, TheTutorialStepsOpenTheFirstThumbnailAndCloseItAgain) {
  Show({{"Anna_1", GalleryContentStatus::Open}});
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::GalleryFirstContent), Find("Anna_gallery_content_0"));
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::GalleryFullSizeBackButton), Find("fullSizeBackButton"));

  bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::UpgradeScreen});  // another step
  EXPECT_EQ(FullSize(), "closed");
  bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::GalleryContentButton});
  EXPECT_EQ(FullSize(), "Art/Anna_1.svg");
  EXPECT_EQ(RewardFlag("Anna_1"), 1);
  // Taking the flag made the list again.
  engine::Node* rebuilt = TransformsRegistry::Get(TutorialTargets::GalleryFirstContent);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt, Find("Anna_gallery_content_0"));
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::GalleryFullSizeBackButton), Find("fullSizeBackButton"));

  bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::GalleryBackButton});
  EXPECT_EQ(FullSize(), "closed");
}

// The list, the full-size photo and its buy panel stay on the canvas in either orientation.
TEST_F(GalleryScreenTest, TheScreenFitsTheCanvasInBothOrientations) {
  Show({{"Anna_2", GalleryContentStatus::NeedToBuy}});
  for (const OrientationType orientation : {OrientationType::Vertical, OrientationType::Horizontal}) {
    SCOPED_TRACE(ToString(orientation));
    engine::Canvas sized("Canvas",
                         orientation == OrientationType::Horizontal ? engine::kLandscapeCanvas : engine::kPortraitCanvas);
    settings.orientationType = orientation;
    GalleryScreen gallery{sized, bus, loop};
    gallery.Construct(controller, userData, tutorial, settings);
    gallery.Awake();
    gallery.Hide();
    bus.Publish(ChangeScreenMessage{ScreenId::Gallery, true});
    const engine::Rect bounds = sized.WorldRect();
    const auto inside = [&](const std::string& path) {
      const engine::Rect rect = sized.Find("Gallery//" + path)->WorldRect();
      return rect.x >= bounds.x && rect.y >= bounds.y && rect.x + rect.w <= bounds.x + bounds.w &&
             rect.y + rect.h <= bounds.y + bounds.h;
    };
    for (const char* path : {"titleText", "gallerySlider", "galleryContentContainer", "backGalleryButton",
                             "Anna_galleryTittle", "Anna_gallery_content_0"}) {
      EXPECT_TRUE(inside(path)) << path;
    }
    ::Tap(sized, "Gallery//Anna_gallery_content_1");
    for (const char* path : {"fullSizeContent/frame", "fullSizeContainer", "buyContent", "fullSizeBackButton",
                             "crystalsWidget"}) {
      EXPECT_TRUE(inside(path)) << path;
    }
    ::Tap(sized, "Gallery//buyContentButton");  // reachable, over the photo or beside it
  }
}

}  // namespace
