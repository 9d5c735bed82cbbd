#pragma once
// Shared fixture of the offers tests: the offers controller with the character controller and
// the content store, a small cast handed over as loading does, a catalogue with both offers, the
// server clock answered by a scripted server and ticking with the manual loop, and a clean save.
//
//   Anna:  Anna_1 photo, Anna_2 video (1: the welcome offer's), Anna_3 photo, Anna_4 video (3),
//          Anna_5 video (4)
//   Bella: Bella_1 photo, Bella_2 video (1), Bella_3 video (2)
//   welcome window 120 min; chain window 60 min, three steps
//
//   Open("Anna_2");
//   bus.Publish(ShowOffersMessage{});
//   EXPECT_EQ(Lines(), (Shown{"Screen Offers on", "Offer WelcomeOffer"}));

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "game/characters/NpcController.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/offers/OfferMessages.h"
#include "game/offers/OffersController.h"
#include "game/offers/OffersDataProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialSettings.h"
#include "tests/game/link/LinkTest.h"
#include "tests/game/support/CharacterRecords.h"

using Shown = std::vector<std::string>;

inline std::vector<NpcSettings> OffersCast() {
  NpcSettings anna = Character("Anna");
  anna.clothes = {Cloth("Anna_cloth_0")};
  anna.content = {Content("Anna_1", 0), Content("Anna_2", 5, ResourceType::Crystals, ContentType::Video),
                  Content("Anna_3", 0), Content("Anna_4", 5, ResourceType::Crystals, ContentType::Video),
                  Content("Anna_5", 5, ResourceType::Crystals, ContentType::Video)};
  NpcSettings bella = Character("Bella");
  bella.clothes = {Cloth("Bella_cloth_0")};
  bella.content = {Content("Bella_1", 0), Content("Bella_2", 5, ResourceType::Crystals, ContentType::Video),
                   Content("Bella_3", 5, ResourceType::Crystals, ContentType::Video)};
  return {anna, bella};
}

inline RemoteShopResponseData OffersCatalogue(int welcomeMinutes = 120, int chainMinutes = 60) {
  RemoteShopResponseData shop;
  shop.conversion_offer = WelcomeOfferData{.id = "welcome", .recovery_time = welcomeMinutes,
                                           .rewards = {{ResourceType::Money, 1000}}};
  shop.step_offer = ChainOfferData{.recovery_time = chainMinutes,
                                   .steps = {{"step_1", {{ResourceType::Energy, 10}}},
                                             {"step_2", {{ResourceType::Money, 500}}},
                                             {"step_3", {{ResourceType::Crystals, 20}}}}};
  return shop;
}

class OffersTest : public LinkTest {
 protected:
  static constexpr auto Welcome = OfferContentType::WelcomeOffer;
  static constexpr auto Chain = OfferContentType::ChainOffer;

  OffersTest() {
    for (const NpcSettings& character : cast) {
      bus.Publish(MainLoadedContentRequest{{.characterId = character.id, .loadedContent = character.content}});
    }
    loaded.loadedShopDatas = OffersCatalogue();
    Line<ChangeScreenMessage>([](const auto& m) {
      return "Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off");
    });
    Line<OfferContentRequest>([](const auto& m) { return "Offer " + std::string(ToString(m.offerContentType)); });
    Line<DisableOfferRequest>([](const auto& m) { return "Disable " + std::string(ToString(m.offerContentType)); });
  }

  void SetUp() override {
    LinkTest::SetUp();
    ServerTimeIs(At(0));
    // Half a second into that second, so that no window's end falls on one of the clock's ticks.
    loop.Advance(0.5);
  }

  // A moment `seconds` after the base time of the tests.
  static engine::DateTime At(double seconds) { return engine::DateTime(2025, 3, 14, 12, 0, 0).AddSeconds(seconds); }
  static engine::DateTime Now() { return DataTimeLoader::CurrentTime(); }

  // The server clock reads `time` now and ticks on with the loop: fetched again, as on a return
  // from the background; the loop's own time (the timers') does not move.
  void ServerTimeIs(engine::DateTime time) { LinkTest::ServerTimeIs(clockLoader, time); }

  // Runs the loop (real time, and the server clock with it) for `minutes`.
  void PassMinutes(double minutes) { loop.FastForward(minutes * 60); }

  // The content item is open in the gallery (bought, or free once unlocked).
  static void Open(const std::string& contentId) { Save().intValues["available_content_" + contentId + "_"] = 2; }

  static UserStorage& Save() { return *UserStaticStorage::Current(); }
  static std::string TypeName(OfferContentType type) { return std::string(ToString(type)); }
  static std::string SlotKey(OfferContentType type, const std::string& npcId, int index) {
    return "_" + TypeName(type) + "_" + npcId + "_" + std::to_string(index) + "_";
  }
  static std::string EndKey(OfferContentType type) { return "_" + TypeName(type) + "_time_left_"; }
  static constexpr const char* PositionKey = "_ChainOffer_bought_index_";

  // What the save holds; none when the key is absent.
  static std::optional<int> StoredInt(const std::string& key) {
    const auto found = Save().intValues.find(key);
    return found == Save().intValues.end() ? std::nullopt : std::optional(found->second);
  }
  static std::optional<std::string> StoredText(const std::string& key) {
    const auto found = Save().stringValues.find(key);
    return found == Save().stringValues.end() ? std::nullopt : std::optional(found->second);
  }
  static std::optional<int> Status(OfferContentType type, const std::string& npcId, int index) {
    return StoredInt(SlotKey(type, npcId, index));
  }
  static std::optional<std::string> EndText(OfferContentType type) { return StoredText(EndKey(type)); }
  static std::optional<int> Position() { return StoredInt(PositionKey); }

  // A save from an earlier run: the slot Active, its window ending at `end`.
  static void StoreActive(OfferContentType type, const std::string& npcId, int index, engine::DateTime end) {
    Save().intValues[SlotKey(type, npcId, index)] = 1;
    Save().stringValues[EndKey(type)] = end.ToStoredText();
  }

  static TutorialData Step(TutorialType type) {
    TutorialData step;
    step.tutorialType = type;
    return step;
  }

  void Claim(OfferContentType type) { bus.Publish(BuyOfferMessage{type}); }
  void ClaimEveryStep() {
    for (std::size_t step = 0; step < loaded.loadedShopDatas.step_offer->steps.size(); ++step) Claim(Chain);
  }

  // The offer messages since the last call, one line each.
  Shown Lines() { return std::exchange(_lines, {}); }

  std::vector<NpcSettings> cast = OffersCast();
  DataTimeLoader clockLoader{bus, loop, http, address};
  LoadedDataProvider loaded{bus};
  UserData userData{bus, ResourcesSettings{}};
  NpcController npcController{bus, cast, userData, loaded};
  OffersDataProvider offersDataProvider{bus};
  // Two authored steps, the gallery's two; the others have no record, so the overlay never shows them.
  TutorialSettings tutorialSettings{{Step(TutorialType::GalleryContentButton), Step(TutorialType::GalleryBackButton)}};
  OffersController controller{bus, loop, npcController, offersDataProvider, loaded, tutorialSettings};

 private:
  template <class T, class Describe>
  void Line(Describe describe) {
    _subscriptions += bus.Subscribe<T>([this, describe](const T& m) { _lines.push_back(describe(m)); });
  }

  Shown _lines;
  engine::DisposableBag _subscriptions;
};

template <class Param>
class OffersTestWithParam : public OffersTest, public ::testing::WithParamInterface<Param> {};
