#pragma once
// Shared fixture of the offer view tests: the offers fixture (controller, cast, catalogue, server
// clock) with the offers screen on a canvas, the resources' icons, the shipped translations, and
// the claims answered as the reward controller answers them: a claim request is recorded, then
// BuyOfferMessage and ShowOfferAnimationReward follow for its offer.
//
//   StoreActive(Chain, "Anna", 3, At(30 * 60));   // a chain window open from an earlier run
//   bus.Publish(FirstShowOfferMessage{});           // the offers screen shows it
//   TapIn("OfferRewardLabel_0/claimButton");

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/StartupMessages.h"
#include "game/offers/view/OffersScreen.h"
#include "game/screens/LocalizationProvider.h"
#include "tests/game/offers/OffersFixture.h"
#include "tests/game/screens/Tap.h"

class OfferViewTest : public OffersTest {
 protected:
  OfferViewTest() {
    for (const ResourceType type : {ResourceType::Money, ResourceType::Energy, ResourceType::Crystals,
                                    ResourceType::Jackpot, ResourceType::EventValue}) {
      settings.resourcesRewardData.push_back({type, {"Art/Icons/" + std::string(ToString(type)) + ".svg"}});
    }
    _claims += bus.Subscribe<WelcomeOfferRewardRequest>([this](const WelcomeOfferRewardRequest& m) {
      claims.push_back("Welcome " + m.offerData.id);
      Claimed(Welcome);
    });
    _claims += bus.Subscribe<FreeLabelRewardRequest>([this](const FreeLabelRewardRequest& m) {
      claims.push_back("Step " + m.offerData.id);
      Claimed(Chain);
    });
  }

  void SetUp() override {
    OffersTest::SetUp();
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
    LocalizationProvider::Initialize(bus);
    bus.Publish(LoadSavesReques{});
    // As loading makes a screen.
    screen = std::make_unique<OffersScreen>(canvas, bus, loop);
    screen->Construct(settings, controller, loaded);
    screen->Awake();
    screen->Hide();
    screen->Start();
  }

  // The node under the offers screen at `path` (any depth), or nullptr.
  template <class T = engine::Node>
  T* Find(const std::string& path) {
    return canvas.Find<T>("Offers//" + path);
  }
  bool Shown(const std::string& path) {
    const engine::Node* node = Find(path);
    return node && node->ActiveInHierarchy();
  }
  std::string Text(const std::string& path) {
    const auto* text = Find<engine::Text>(path);
    return text ? text->text : "<none>";
  }
  void TapIn(const std::string& path) { Tap(canvas, "Offers//" + path); }

  // The burst's copies in flight in the view's animation container.
  std::vector<const engine::Image*> FlyingCopies() {
    std::vector<const engine::Image*> copies;
    const engine::Node* container = Find("animationContainer");
    for (std::size_t i = 0; container && i < container->ChildCount(); ++i) {
      const auto* copy = dynamic_cast<const engine::Image*>(&container->Child(i));
      if (copy && copy->active) copies.push_back(copy);
    }
    return copies;
  }

  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }

  GameSettings settings;
  engine::Canvas canvas;  // outlives the screen on it
  std::unique_ptr<OffersScreen> screen;
  std::vector<std::string> claims;  // the claim requests the views sent, in order

 private:
  void Claimed(OfferContentType type) {
    bus.Publish(BuyOfferMessage{type});
    bus.Publish(ShowOfferAnimationReward{type});
  }

  engine::DisposableBag _claims;
};
