// The not-enough-energy popup as the player uses it: its packs, one bought with crystals, one the
// crystals cannot pay, and the way out.
#include "game/energy/NotEnoughEnergyPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/screens/ScreenMessages.h"
#include "tests/game/energy/EnergyFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NotEnoughEnergyPopupTest : public EnergyTest {
 protected:
  void SetUp() override {
    EnergyTest::SetUp();
    // Filled in before Construct and Awake. The position in this table is the number in the view's
    // name, so TapPack(1) buys 50 energy for 20 crystals.
    settings.rouletteEnergyPurchaseDatas = {{.rewardCount = 10, .costCount = 5},
                                            {.rewardCount = 50, .costCount = 20},
                                            {.rewardCount = 120, .costCount = 40}};
    // As loading makes a screen, once the process state is clean.
    popup = std::make_unique<NotEnoughEnergyPopup>(canvas, bus, loop);
    // The dependencies go in before Awake, and Hide comes before Start, so the popup begins hidden
    // and appears only through a ChangeScreenMessage.
    popup->Construct(settings, userData, provider);
    popup->Awake();
    popup->Hide();
    popup->Start();
    // Recording starts before the save loads, so sent also holds whatever loading and Open
    // publish. Tests that compare it clear it just before their tap.
    Watch();
    ServerTimeIs(At(0));
    LoadSave(2, At(0));
    bus.Publish(LoadMainSceneMessage{});
  }

  // Writes the balance straight into the current save, past the wallet's own Add and Set. It needs
  // a loaded save, which SetUp provides.
  void SetCrystals(int crystals) { UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals] = crystals; }
  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, true}); }
  void TapPack(int index) { Tap(canvas, "NotEnoughEnergy//EnergyItemView_" + std::to_string(index) + "/button"); }
  // The path must name an existing text, as the result is dereferenced at once.
  std::string Text(const std::string& path) { return canvas.Find<engine::Text>("NotEnoughEnergy//" + path)->text; }

  // What the popup tells the rest of the game, in order.
  void Watch() {
    // Each handler turns its message into one line, so a test can compare kinds, amounts and order
    // in a single list, for example "Wasted Crystals 20".
    _watching += bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage& m) {
      sent.push_back("Earned " + std::string(ToString(m.type)) + " " + std::to_string(m.count));
    });
    _watching += bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage& m) {
      sent.push_back("Wasted " + std::string(ToString(m.type)) + " " + std::to_string(m.count));
    });
    _watching += bus.Subscribe<ShowResourcesCount>([this](const ShowResourcesCount&) { sent.push_back("ShowResourcesCount"); });
    _watching += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      sent.push_back("ChangeScreen " + std::string(ToString(m.screenId)) + (m.enabled ? " open" : " close"));
    });
    _watching += bus.Subscribe<ShowBankOffersMessage>([this](const ShowBankOffersMessage& m) {
      sent.push_back("ShowBankOffers " + std::string(ToString(m.resourceType)) + " " + std::to_string(m.bank_source_id));
    });
    _watching += bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) {
      sent.push_back("Analytics " + std::string(ToString(m.analyticEventType)) + " " + std::to_string(m.count) + " " +
                     m.purchase);
    });
  }

  // Declared before the popup built on it, so that it is destroyed after the popup.
  engine::Canvas canvas;
  std::unique_ptr<NotEnoughEnergyPopup> popup;
  std::vector<std::string> sent;

 private:
  // Declared after sent and therefore destroyed first: the handlers capture this and must be gone
  // before the vector they write to.
  engine::DisposableBag _watching;
};

TEST_F(NotEnoughEnergyPopupTest, ShowsOnePackPerTableEntryInTableOrderWithTheEnergyAndItsCountdown) {
  Open();
  Open();  // made anew on every show, never twice
  // The list of views and the children of the container are checked separately, since a second
  // show has to clear both; leftovers in either would make six.
  ASSERT_EQ(popup->views.size(), 3u);
  EXPECT_EQ(popup->viewsContainer.ChildCount(), 3u);
  // The first element fixes the tuple type for the list; the plain braces after it are converted
  // to that type.
  for (const auto& [index, reward, cost] : {std::tuple{0, "X10", "5"}, {1, "X50", "20"}, {2, "X120", "40"}}) {
    SCOPED_TRACE(index);
    const std::string pack = "EnergyItemView_" + std::to_string(index) + "/";
    EXPECT_EQ(Text(pack + "rewardCountText"), reward);
    EXPECT_EQ(Text(pack + "button/costCountText"), cost);
  }
  EXPECT_EQ(Text("energyRecoveryTimerWidget/energyCountText"), "2/100");
  EXPECT_EQ(Text("localizeTimerText"), "+1 in 05:00");
  EXPECT_EQ(Text("title"), "Out of energy");
}

TEST_F(NotEnoughEnergyPopupTest, APackBoughtTradesCrystalsForEnergyRedrawsTheCountersAndCloses) {
  SetCrystals(25);
  Open();
  sent.clear();
  TapPack(1);

  EXPECT_EQ(Crystals(), 5);
  EXPECT_EQ(Energy(), 52);
  // The order is part of the check: crystals are taken before energy is given, the counters are
  // redrawn after both, and the analytics event follows the close. 25 - 20 leaves 5, and 2 + 50
  // gives 52.
  EXPECT_THAT(sent, ElementsAre("Wasted Crystals 20", "Earned Energy 50", "ShowResourcesCount",
                                "ChangeScreen NotEnoughEnergy close", "Analytics SpentHardResource 20 energy-50"));
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(NotEnoughEnergyPopupTest, APackMayFillEnergyBeyondTheMaximum) {
  SetCrystals(40);
  Open();
  TapPack(2);
  // 2 + 120 is not cut to 100. The price of 40 equals the balance, so the affordability check has
  // to accept equality.
  EXPECT_EQ(Energy(), 122);
  EXPECT_EQ(Crystals(), 0) << "exactly enough";
}

TEST_F(NotEnoughEnergyPopupTest, APackTheCrystalsCannotPayOpensTheBankAndChangesNothing) {
  // One crystal short of the 20 that pack 1 costs.
  SetCrystals(19);
  Open();
  sent.clear();
  TapPack(1);

  EXPECT_EQ(Crystals(), 19);
  EXPECT_EQ(Energy(), 2);
  // The bank is told which resource to offer before it is opened. The 2 is the source id sent from
  // this popup; the main screen's counters send 1.
  EXPECT_THAT(sent, ElementsAre("ShowBankOffers Crystals 2", "ChangeScreen Bank open"));
  EXPECT_TRUE(popup->IsShown()) << "the popup stays under the bank";
}

TEST_F(NotEnoughEnergyPopupTest, NotNowClosesIt) {
  Open();
  sent.clear();
  Tap(canvas, "NotEnoughEnergy//closeButton");
  // The exact list also proves that no resource, bank or analytics message goes out with the
  // close.
  EXPECT_THAT(sent, ElementsAre("ChangeScreen NotEnoughEnergy close"));
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(Energy(), 2);
}

}  // namespace
