// The shipped cast, read by the game's own readers: three characters, the first one playable from
// the first gift to the last (a wardrobe, gifts at rising prices, a photo or video for every gift,
// a dialogue node for every item in every language), and every picture and text the cast names
// shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/data/Xml.h"
#include "engine/di/Registry.h"
#include "engine/log/Log.h"
#include "game/characters/NpcSettings.h"
#include "game/core/ResourcesSettings.h"
#include "game/dialogue/DialogueSerializer.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/LocalizationSO.h"
#include "game/core/GameSettings.h"
#include "game/startup/SettingsInstaller.h"
#include "game/startup/ProcessState.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = HEARTLINE_CONTENT_DIR;
constexpr GameLanguage kLanguages[] = {GameLanguage::English, GameLanguage::Russian};

// The canvases the views lay the cast's pictures out for.
constexpr std::string_view kIcon = "0 0 128 128";
constexpr std::string_view kFigure = "-40 0 880 1600";
constexpr std::string_view kRoom = "0 0 1080 1920";
constexpr std::string_view kPhoto = "0 0 1080 1440";
constexpr std::string_view kPreview = "90 120 900 1200";

std::size_t UpgradeCount(const NpcSettings& character) {
  std::size_t count = 0;
  for (const IUpgradeGroup* group : character.Upgrades()) count += group->Upgrades().size();
  return count;
}

// The records exactly as the game binds them at start-up; the translation tables parsed.
class ShippedCastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsInstaller(kContent).InstallBindings(registry);
    LocalizationProvider::ParseLocalizations();
  }
  void TearDown() override { ProcessState::Reset(); }

  const std::vector<NpcSettings>& Characters() const { return registry.Resolve<std::vector<NpcSettings>>(); }
  const NpcSettings& First() const { return Characters().front(); }

  engine::Registry registry;
};

TEST_F(ShippedCastTest, ThreeCharactersWithUniqueIds) {
  ASSERT_EQ(Characters().size(), 3u);
  std::set<std::string> ids;
  for (const NpcSettings& character : Characters()) {
    EXPECT_TRUE(ids.insert(character.id).second) << character.id;
    EXPECT_FALSE(character.iconCharacter.IsEmpty()) << character.id;
  }
  // The carousel shows one figure per character.
  EXPECT_EQ(registry.Resolve<GameSettings>().GetGirlsPrefabsDatas().size(), Characters().size());
}

TEST_F(ShippedCastTest, TheFirstCharacterHasAWardrobeAndGiftsAtRisingPrices) {
  EXPECT_GE(First().clothes.size(), 4u);
  EXPECT_GE(UpgradeCount(First()), 12u);
  for (const IUpgradeGroup* group : First().Upgrades()) {
    SCOPED_TRACE(group->Id());
    const auto items = group->Upgrades();
    EXPECT_FALSE(items.empty());
    for (std::size_t i = 1; i < items.size(); ++i) {
      EXPECT_GT(items[i].get().price, items[i - 1].get().price) << items[i].get().caption;
    }
  }
}

// The tutorial buys the first gift of the first tab with money, then the photo it unlocks.
TEST_F(ShippedCastTest, TheTutorialsFirstGiftAndPhotoAreAffordableFromTheStartingWallet) {
  const ResourcesSettings& wallet = registry.Resolve<ResourcesSettings>();
  const auto beauty = First().BeautyUpgrades.Upgrades();
  ASSERT_FALSE(beauty.empty());
  EXPECT_LE(beauty.front().get().price, wallet.Dollars);
  ASSERT_FALSE(First().content.empty());
  const NpcContent& photo = First().content.front();
  EXPECT_EQ(photo.costType, ResourceType::Crystals);
  EXPECT_GT(photo.cost, 0) << "the tutorial shows buying the first photo";
  EXPECT_LE(photo.cost, wallet.Crystals);
}

TEST_F(ShippedCastTest, EveryGiftUnlocksAPhotoOrAVideoSomeFreeSomeForCrystals) {
  const std::vector<NpcContent>& content = First().content;
  EXPECT_GE(content.size(), UpgradeCount(First()));
  int videos = 0;
  int free = 0;
  int paid = 0;
  for (const NpcContent& item : content) {
    (item.cost > 0 ? paid : free) += 1;
    if (item.Type != ContentType::Video) continue;
    ++videos;
    EXPECT_TRUE(std::ranges::any_of(First().animatedContent, [&](const auto& moving) { return moving.id == item.id; }))
        << item.id << " has no moving version";
  }
  EXPECT_GE(videos, 3);
  EXPECT_GT(free, 0);
  EXPECT_GT(paid, 0);
}

// A video plays its loop on repeat once it is open: the loop moves the video's own picture and
// ends in the pose it starts in, so the repeat shows no jump.
TEST_F(ShippedCastTest, EveryVideoMovesByASeamlessLoopOfItsOwnPicture) {
  int videos = 0;
  for (const NpcSettings& character : Characters()) {
    for (const NpcContent& item : character.content) {
      if (item.Type != ContentType::Video) continue;
      SCOPED_TRACE(item.id);
      ++videos;
      const auto moving = std::ranges::find(character.animatedContent, item.id, &AnimatedNpcContent::id);
      ASSERT_NE(moving, character.animatedContent.end());
      EXPECT_EQ(moving->content, item.content);
      const engine::SkeletonAnimationData* loop = moving->animation.FindAnimation(moving->animation.startingAnimation);
      ASSERT_NE(loop, nullptr);
      engine::SkeletonPose start;
      engine::SkeletonPose end;
      loop->Apply(0, start);
      loop->Apply(loop->duration, end);
      EXPECT_EQ(start, end);
      engine::SkeletonPose middle;
      loop->Apply(loop->duration / 2, middle);
      EXPECT_NE(middle, start) << "the loop does not move";
    }
  }
  EXPECT_GE(videos, 3);
}

// Node i goes with content item i, and its answer buttons are coloured by the flags of node i.
TEST_F(ShippedCastTest, TheDialogueHasANodeOfThreeAnswersPerContentItemInEveryLanguage) {
  const LocalizationSO& localization = registry.Resolve<LocalizationSO>();
  const GameSettings& settings = registry.Resolve<GameSettings>();
  for (const GameLanguage language : kLanguages) {
    SCOPED_TRACE(std::string(ToString(language)));
    const auto entry = std::ranges::find(localization.translate, language, &TranslateClass::lang);
    ASSERT_NE(entry, localization.translate.end());
    const auto dialogue = DialogueSerializer::Load(entry->text, entry->file);
    ASSERT_TRUE(dialogue.has_value());
    EXPECT_EQ(dialogue->NpcId, First().id);
    ASSERT_EQ(dialogue->Nodes.size(), First().content.size());
    for (std::size_t i = 0; i < dialogue->Nodes.size(); ++i) {
      const DialogueSerializer::Node& node = dialogue->Nodes[i];
      SCOPED_TRACE("node " + std::to_string(i));
      EXPECT_EQ(node.node_ID, static_cast<int>(i));
      EXPECT_FALSE(node.girlText.empty());
      ASSERT_EQ(node.answers.size(), 3u);
      for (const DialogueSerializer::Answer& answer : node.answers) {
        EXPECT_FALSE(answer.playerAnswer.empty());
        EXPECT_FALSE(answer.girlAnswer.empty());
      }
    }
  }
  ASSERT_GE(settings.dialogueBoolsValues.size(), First().content.size());
  for (std::size_t i = 0; i < First().content.size(); ++i) {
    const auto& flags = settings.dialogueBoolsValues[i].answerDatas;
    EXPECT_EQ(flags.size(), 3u) << "node " << i;
    EXPECT_TRUE(std::ranges::any_of(flags, &DialogueAnswerKeyData::isValue)) << "node " << i << " has no right answer";
  }
}

struct NamedPicture {
  std::string path;
  std::string_view viewBox;
};

void Add(std::vector<NamedPicture>& pictures, const engine::Sprite& sprite, std::string_view viewBox) {
  pictures.push_back({sprite.path, viewBox});
}

// Every picture a character record, its skeleton or the carousel names, with its canvas.
std::vector<NamedPicture> CastPictures(const std::vector<NpcSettings>& characters, const GameSettings& settings) {
  std::vector<NamedPicture> pictures;
  for (const NpcSettings& character : characters) {
    Add(pictures, character.iconCharacter, kIcon);
    for (const ClothItem& cloth : character.clothes) Add(pictures, cloth.icon, kIcon);
    for (const auto& [skin, sprite] : character.skeleton.skins) Add(pictures, sprite, kFigure);
    for (const IUpgradeGroup* group : character.Upgrades()) {
      Add(pictures, group->Icon(), kIcon);
      for (const UpgradeItem& item : group->Upgrades()) Add(pictures, item.icon, kIcon);
    }
    for (const FlatUpgradeItem& item : character.FlatUpgrades.upgrades) Add(pictures, item.background, kRoom);
    for (const NpcContent& item : character.content) {
      Add(pictures, item.content, kPhoto);
      Add(pictures, item.preview, kPreview);
    }
    for (const AnimatedNpcContent& item : character.animatedContent) Add(pictures, item.content, kPhoto);
  }
  for (const GirlViewTemplate& figure : settings.GetGirlsPrefabsDatas()) {
    Add(pictures, figure.activeState, kFigure);
    Add(pictures, figure.closeState, kFigure);
  }
  Add(pictures, settings.defaultSelectionButtonIcon, kIcon);
  return pictures;
}

TEST_F(ShippedCastTest, EveryPictureTheCastNamesIsShippedOnItsCanvas) {
  const std::vector<NamedPicture> pictures = CastPictures(Characters(), registry.Resolve<GameSettings>());
  for (const NamedPicture& picture : pictures) {
    SCOPED_TRACE(picture.path);
    ASSERT_TRUE(fs::is_regular_file(kContent / picture.path));
    const pugi::xml_document document = engine::LoadXmlFile(kContent / picture.path);
    EXPECT_EQ(std::string_view(document.document_element().attribute("viewBox").value()), picture.viewBox);
  }
}

// Every figure and loop file shipped, named by a record or not, loads and shows shipped pictures.
TEST_F(ShippedCastTest, EverySkeletonShippedWithTheCastLoadsAndShowsShippedPictures) {
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "Art" / "Characters")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    const engine::SkeletonData skeleton = engine::LoadSkeletonData(entry.path());
    for (const auto& [skin, sprite] : skeleton.skins) EXPECT_TRUE(fs::is_regular_file(kContent / sprite.path)) << skin;
    EXPECT_NE(skeleton.startingAnimation, "");
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The popup draws phrases 1 to count - 1 of each kind, with its counts of 5 taps and 3 idles.
std::vector<std::string> CastTextKeys(const std::vector<NpcSettings>& characters) {
  std::vector<std::string> keys;
  for (const NpcSettings& character : characters) {
    keys.push_back(character.id + ".CharacterName");
    for (const ClothItem& cloth : character.clothes) keys.push_back(cloth.captionKey);
    for (const IUpgradeGroup* group : character.Upgrades()) {
      for (const UpgradeItem& item : group->Upgrades()) keys.push_back(item.caption);
    }
  }
  for (int i = 1; i < 5; ++i) keys.push_back("SpeakingPopup.TapPhrase." + std::to_string(i));
  for (int i = 1; i < 3; ++i) keys.push_back("SpeakingPopup.IddlePhrase." + std::to_string(i));
  return keys;
}

TEST_F(ShippedCastTest, EveryTextTheCastNamesHasBothLanguages) {
  for (const std::string& key : CastTextKeys(Characters())) {
    for (const GameLanguage language : kLanguages) {
      const engine::LogCapture log;
      const std::string text = LocalizationProvider::GetText(key, language);
      EXPECT_NE(text, key) << key << " in " << ToString(language);
      EXPECT_FALSE(log.Contains("Translation")) << key << " in " << ToString(language);
    }
  }
}

}  // namespace
