/*
 * Checks what LoadedDataProvider keeps for each character when content, animated content,
 * backgrounds and the shop catalogue arrive as bus messages. Publishing delivers before it
 * returns, so the getters are read straight afterwards, with no frame loop. The first content
 * message for a character lays down its slots; later ones only put pictures into slots that are
 * still empty, in order. Animated content is appended instead, and the catalogue is replaced as a
 * whole.
 */
#include "game/core/LoadedDataProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/core/StartupMessages.h"

namespace {

// The full picture's path is derived from the preview, so p1 gives p1.full. Without a preview both
// paths stay empty, which is what makes the record an empty slot.
NpcContent Item(std::string id, std::string preview = "") {
  NpcContent item;
  item.id = std::move(id);
  item.preview = {preview};
  item.content = {preview.empty() ? "" : preview + ".full"};
  return item;
}

// Has no id, so a test can tell that a filled slot kept the id it had before.
NpcContent Picture(const std::string& preview) { return Item("", preview); }

std::vector<std::string> Previews(const std::vector<NpcContent>& items) {
  std::vector<std::string> previews;
  for (const NpcContent& item : items) previews.push_back(item.preview.path);
  return previews;
}

class LoadedDataProviderTest : public ::testing::Test {
 protected:
  void Content(const std::string& characterId, std::vector<NpcContent> items) {
    bus.Publish(MainLoadedContentRequest{{characterId, std::move(items)}});
  }
  // Sends one slot per path, where an empty path stands for a background still to be filled.
  void Backgrounds(const std::string& characterId, std::vector<std::string> paths) {
    MainLoadedBackgroundData data{characterId, {}};
    for (auto& path : paths) data.backgrounds.push_back({std::move(path)});
    bus.Publish(MainLoadedBackgroundRequest{std::move(data)});
  }
  std::vector<std::string> BackgroundPaths(const std::string& characterId) const {
    std::vector<std::string> paths;
    for (const auto& sprite : provider.GetCharacterBackgrounds(characterId)) paths.push_back(sprite.path);
    return paths;
  }

  engine::Bus bus;
  // Declared after the bus it listens on, so it is destroyed first.
  LoadedDataProvider provider{bus};
};

TEST_F(LoadedDataProviderTest, PicturesFillTheEmptySlotsInOrder) {
  Content("girl", {Item("c1"), Item("c2"), Item("c3"), Item("c4"), Item("c5")});
  Content("girl", {Picture("p1"), Picture("p2"), Picture("p3")});

  // Kept as a reference and read again after the next message, so the slots have to be filled in
  // place.
  const auto& stored = provider.GetLoadedContent("girl");
  EXPECT_EQ(Previews(stored), (std::vector<std::string>{"p1", "p2", "p3", "", ""}));
  EXPECT_EQ(stored[2].id, "c3");  // the skeleton's records keep their identity
  EXPECT_EQ(stored[2].content.path, "p3.full");

  // Filled slots are skipped and take nothing.
  Content("girl", {Picture("p4"), Picture("p5"), Picture("p6")});
  // Three pictures meet two empty slots: p4 and p5 are used and p6 is dropped, not appended.
  EXPECT_EQ(Previews(stored), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));
}

TEST_F(LoadedDataProviderTest, ContentForACharacterWithEveryPictureChangesNothing) {
  Content("girl", {Item("c1", "p1"), Item("c2", "p2")});
  Content("girl", {Picture("x1"), Picture("x2")});
  EXPECT_EQ(Previews(provider.GetLoadedContent("girl")), (std::vector<std::string>{"p1", "p2"}));
  // A further message for a known character adds no second record for it.
  EXPECT_EQ(provider.loadedNPCContentDatas.size(), 1u);
}

TEST_F(LoadedDataProviderTest, SingleItemFillsTheFirstEmptySlotOnly) {
  Content("girl", {Item("c1", "p1"), Item("c2"), Item("c3")});
  bus.Publish(DefaultLoadedContentRequest{{"girl", Picture("p2")}});
  EXPECT_EQ(Previews(provider.GetLoadedContent("girl")), (std::vector<std::string>{"p1", "p2", ""}));

  bus.Publish(DefaultLoadedContentRequest{{"girl", Picture("p3")}});
  bus.Publish(DefaultLoadedContentRequest{{"girl", Picture("p4")}});  // no empty slot left
  // A single item never creates a character, so one sent for an unknown id is dropped.
  bus.Publish(DefaultLoadedContentRequest{{"nobody", Picture("p5")}});
  EXPECT_EQ(Previews(provider.GetLoadedContent("girl")), (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_TRUE(provider.GetLoadedContent("nobody").empty());
}

TEST_F(LoadedDataProviderTest, CharactersAreToldApartByExactId) {
  Content("girl", {Item("c1")});
  // Differs from the first id by case alone and gets its own record; a shorter prefix such as gir
  // finds nothing.
  Content("Girl", {Item("C1"), Item("C2")});
  EXPECT_EQ(provider.GetLoadedContent("girl").size(), 1u);
  EXPECT_EQ(provider.GetLoadedContent("Girl").size(), 2u);
  EXPECT_TRUE(provider.GetLoadedContent("gir").empty());
  // Each kind of data is stored apart, so content for a character leaves its animated content and
  // backgrounds empty.
  EXPECT_TRUE(provider.GetLoadedAnimatedContent("girl").empty());
  EXPECT_TRUE(provider.GetCharacterBackgrounds("girl").empty());
}

TEST_F(LoadedDataProviderTest, AnimatedContentOfOneCharacterIsAppended) {
  bus.Publish(AnimatedLoadedContentRequest{{"girl", {{"v1", {"a1"}}, {"v2", {"a2"}}}}});
  bus.Publish(AnimatedLoadedContentRequest{{"girl", {{"v1", {"a1"}}, {"v3", {"a3"}}}}});

  ASSERT_EQ(provider.loadedNPCAnimatedContentDatas.size(), 1u);
  std::vector<std::string> ids;
  for (const auto& item : provider.GetLoadedAnimatedContent("girl")) ids.push_back(item.id);
  // Nothing is filtered by id: v1 arrives twice and is kept twice, in order of arrival, within the
  // character's one record.
  EXPECT_EQ(ids, (std::vector<std::string>{"v1", "v2", "v1", "v3"}));
}

TEST_F(LoadedDataProviderTest, BackgroundsFillTheEmptySlotsInOrder) {
  Backgrounds("girl", {"", "", ""});
  bus.Publish(DefaultLoadedBackgroundRequest{{"girl", {"b1"}}});
  Backgrounds("girl", {"b2", "b3", "b4"});
  // The single background took the first slot, so b2 and b3 fill the other two and b4 finds none
  // left.
  EXPECT_EQ(BackgroundPaths("girl"), (std::vector<std::string>{"b1", "b2", "b3"}));

  bus.Publish(DefaultLoadedBackgroundRequest{{"girl", {"b5"}}});
  EXPECT_EQ(BackgroundPaths("girl"), (std::vector<std::string>{"b1", "b2", "b3"}));
}

TEST_F(LoadedDataProviderTest, CatalogueIsEmptyUntilOneArrivesAndThenReplaced) {
  EXPECT_TRUE(provider.GetShopData().items.empty());
  EXPECT_FALSE(provider.GetShopData().conversion_offer);

  RemoteShopResponseData shop;
  ShopItem pack;
  pack.id = "pack";
  shop.items.push_back(pack);
  bus.Publish(RemoteShopLoadRequest{shop});
  shop.items[0].id = "other";
  bus.Publish(RemoteShopLoadRequest{shop});
  // The second catalogue takes the place of the first, so there is one item, not two.
  ASSERT_EQ(provider.GetShopData().items.size(), 1u);
  EXPECT_EQ(provider.GetShopData().items[0].id, "other");
}

}  // namespace
