/*
 * Builds the services the rooms depend on around one bus and records chosen messages as text, so
 * that a test can publish a request and compare the replies as strings. The helper functions make
 * the characters and settings, which the fixture's members then take in the order they are
 * declared. The fixture's constructor subscribes the trace first and only then publishes the
 * background and save messages, so messages caused by that start are traced too. A derived fixture
 * adds its rooms afterwards and calls Sent() to separate the setup from the test.
 */
#pragma once
// A small world for the rooms and the character view: a fresh save, three characters (Ada, Bea,
// Cleo) with small skeletons, four carousel figures (one more than the characters), the services
// they talk to, and a trace of the messages the rooms exchange, as text in publishing order:
//
//   "ChangeScreen ChoiceGirl true", "TutorialStart Greeting", "ShowCharacter false",
//   "ChoiceGirl 0 Ada", "ChoiceBlockedGirl", "MoveGirls 3 blocked", "TutorialChoiceGirlButton 2",
//   "RoomStatusChange Main", "EnableMainUI", "FirstShowOffer"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/data/Json.h"
#include "engine/platform/SwipeDetector.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/core/CoreMessages.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "game/offers/OfferMessages.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/StartupMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/startup/ProcessState.h"
#include "tests/game/support/CharacterRecords.h"

// Before any service reads it: an empty save and English texts for the names and the choose button.
struct FreshWorld {
  // The reset comes first so that nothing an earlier test left in the process reaches the services
  // declared after this object. The texts are handed over before Initialize is called.
  explicit FreshWorld(engine::Bus& bus) {
    ProcessState::Reset();
    LocalizationProvider::SetLocalizationFiles({{"Rooms.csv",
                                                 "key;English;Russian\n"
                                                 "ChoiceGirlScreen.ChooseButton;Choose: {0};Выбрать: {0}\n"
                                                 "Ada.CharacterName;Ada;Ада\n"
                                                 "Bea.CharacterName;Bea;Беа\n"
                                                 "Cleo.CharacterName;Cleo;Клео\n"}});
    LocalizationProvider::Initialize(bus);
  }
  // Members are destroyed in reverse order, so this reset runs after the services declared below
  // `world` are gone and while the bus still exists.
  ~FreshWorld() { ProcessState::Reset(); }
};

// Each character wears "<id>_cloth_<i>" as skin "skin<i>"; her skeleton bobs and has a gift bounce.
inline NpcSettings TestCharacter(const std::string& id, int clothes) {
  NpcSettings character = Character(id);
  character.iconCharacter = engine::Sprite{"Art/Test/" + id + "_Icon.svg"};
  // Collects the inside of the "skins" JSON object. For "Ada" with 3 clothes it starts with
  // "skin0": "Art/Test/Ada_0.svg", and the comma goes before each entry but the first, since JSON
  // allows none at the end. The default skin is named skin0 whatever the count, so `clothes` has
  // to be at least 1.
  std::string skins;
  for (int i = 0; i < clothes; ++i) {
    character.clothes.push_back(Cloth(id + "_cloth_" + std::to_string(i), "skin" + std::to_string(i)));
    skins += std::string(i ? ", " : "") + "\"skin" + std::to_string(i) + "\": \"Art/Test/" + id + "_" +
             std::to_string(i) + ".svg\"";
  }
  // The count and the paths match Backgrounds() below: both give Art/Test/Ada_Room0.svg to
  // Ada_Room2.svg for "Ada". Change them together.
  for (int i = 0; i < 3; ++i) {
    const std::string room = "Room" + std::to_string(i);
    character.FlatUpgrades.upgrades.push_back(
        Room("Upgrades." + id + "." + room, 10, "Art/Test/" + id + "_" + room + ".svg"));
  }
  // The raw string is broken in two to let the generated skins in. Both animations end on the
  // value they start with: idle goes 0, -10, 0 over 2 seconds and so loops without a jump, and
  // GiftAccepted swells to 1.1 at 0.25 and is back at 1 by 0.5.
  character.skeleton = engine::ReadSkeletonData(engine::ParseJson(R"({
    "defaultSkin": "skin0", "startingAnimation": "idle", "skins": {)" + skins + R"(},
    "animations": {
      "idle": { "duration": 2, "loop": true, "y": { "keys": [[0, 0], [1, -10], [2, 0]] } },
      "GiftAccepted": { "duration": 0.5, "scale": { "keys": [[0, 1], [0.25, 1.1], [0.5, 1]] } }
    }})", id), id);
  return character;
}

// Each figure gets a normal and a locked picture, for example Girl0.svg and Girl0_Locked.svg.
inline GameSettings TestSettings(int figures) {
  std::vector<GirlViewTemplate> templates;
  for (int i = 0; i < figures; ++i) {
    templates.push_back({engine::Sprite{"Art/Test/Girl" + std::to_string(i) + ".svg"},
                         engine::Sprite{"Art/Test/Girl" + std::to_string(i) + "_Locked.svg"}});
  }
  GameSettings settings(std::move(templates));
  settings.defaultSelectionButtonIcon = engine::Sprite{"Art/Test/EmptySlot.svg"};
  return settings;
}

class RoomsTest : public ::testing::Test {
 protected:
  // The characters take indexes 0 to 2, so the figure at index 3 has none behind it. A fourth
  // character would take that case away from the tests.
  static constexpr int Figures = 4;

  RoomsTest() {
    // These subscriptions precede those of any room in a derived fixture, so a traced request is
    // written down ahead of the messages a room sends in reply.
    Trace<ChangeScreenMessage>([](auto& m) { return "ChangeScreen " + Name(m.screenId) + (m.enabled ? " true" : " false"); });
    Trace<TutorialStartMessage>([](auto& m) { return "TutorialStart " + Name(m.tutorialType); });
    Trace<ShowCharacterMessage>([](auto& m) { return std::string("ShowCharacter ") + (m.active ? "true" : "false"); });
    Trace<ChoiceGirlRequest>([](auto& m) { return "ChoiceGirl " + std::to_string(m.currentIndex) + " " + m.girlName; });
    Trace<ChoiceBlockedGirlRequest>([](auto&) { return std::string("ChoiceBlockedGirl"); });
    Trace<MoveGirlsRequest>([](auto& m) { return "MoveGirls " + std::to_string(m.index) + (m.isBlocked ? " blocked" : ""); });
    Trace<TutorialChoiceGirlButton>([](auto& m) { return "TutorialChoiceGirlButton " + std::to_string(m.index); });
    Trace<RoomStatusChangeRequest>([](auto& m) { return "RoomStatusChange " + Name(m.roomType); });
    Trace<EnableMainUIMessage>([](auto&) { return std::string("EnableMainUI"); });
    Trace<FirstShowOfferMessage>([](auto&) { return std::string("FirstShowOffer"); });
    bus.Publish(MainLoadedBackgroundRequest{{.characterId = "Ada", .backgrounds = Backgrounds("Ada")}});
    bus.Publish(LoadSavesReques{});  // the characters' first start: the default outfits, Ada current
  }

  // The messages traced since the last call.
  std::vector<std::string> Sent() { return std::exchange(_sent, {}); }

  static std::vector<engine::Sprite> Backgrounds(const std::string& id) {
    std::vector<engine::Sprite> sprites;
    for (int i = 0; i < 3; ++i) sprites.push_back({"Art/Test/" + id + "_Room" + std::to_string(i) + ".svg"});
    return sprites;
  }

  // The order of these members is part of the setup: each is built from ones above it. `world` in
  // particular must stay above the services, so that they start on the emptied save.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Bus bus;
  FreshWorld world{bus};
  engine::Canvas canvas;
  GameSettings settings = TestSettings(Figures);
  std::vector<NpcSettings> characters{TestCharacter("Ada", 3), TestCharacter("Bea", 1), TestCharacter("Cleo", 1)};
  ResourcesSettings startingResources{.Dollars = 100, .Energy = 0, .Crystals = 0};
  UserData userData{bus, startingResources};
  LoadedDataProvider loadedData{bus};
  NpcController npcController{bus, characters, userData, loadedData};
  TutorialProvider tutorialProvider{settings, bus};
  engine::SwipeDetector swipes;

 private:
  template <class E>
  static std::string Name(E value) {
    return std::string(ToString(value));
  }
  template <class M, class Describe>
  void Trace(Describe describe) {
    // The handler outlives this call, so it holds its own copy of `describe`. It also holds
    // `this`, which ties it to the fixture's lifetime.
    _tracing += bus.Subscribe<M>([this, describe](const M& m) { _sent.push_back(describe(m)); });
  }

  // Sent() swaps this for an empty list, so each call returns only what came since the one before.
  std::vector<std::string> _sent;
  // Declared last, and so destroyed first, while the bus and the list the handlers write to still
  // exist.
  engine::DisposableBag _tracing;
};
