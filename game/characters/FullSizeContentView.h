#pragma once
// One content item full size over a dark backdrop, as the gallery and the dialogue show it: the
// picture in its frame, blurred while it is not open, with the buy panel and the player's crystals
// while it waits to be bought, and a back button. An opened video shows its animated version: a
// skeleton animation playing the video's loop. Only an item that waits to be bought can be bought.
//
//   fullSizeContentBackground
//   <panel>/frame, fullSizeContainer/content (or animatedContent), blurOverlay,
//           buyContent/buyContentButton/icon, <cost>, label
//           <back>
//   crystalsWidget/icon, crystalsText
//
// The owner names the panel, the price and the back button, and places the three outer nodes
// among its own children.

#include <optional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/characters/GalleryContentStatus.h"
#include "game/core/NpcContent.h"
#include "game/core/OrientationType.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class NpcController;
class UserData;

class FullSizeContentView {
 public:
  struct Names {
    std::string panel;
    std::string cost;
    std::string back;
    std::string buyLabelKey;
  };

  // Where the portrait layout puts the photo (its centre is below the canvas's centre).
  static constexpr engine::Vec2 PhotoSize{900, 1200};
  static constexpr float PhotoCentreY = -150;
  static constexpr float FramePadding = 20;

  // Built under `parent`, hidden, in the portrait layout.
  FullSizeContentView(engine::Node& parent, const Names& names, engine::Bus& bus, engine::FrameLoop& loop);
  FullSizeContentView(const FullSizeContentView&) = delete;
  FullSizeContentView& operator=(const FullSizeContentView&) = delete;

  void Construct(NpcController& npcController, UserData& userData);

  // The character's item at `index`, shown as its status stands, which is returned; none (logged,
  // nothing shown) when the character has no such item.
  std::optional<GalleryContentStatus> Show(const std::string& npcId, int index);
  // Buys the item at `index` if it waits to be bought: false, and nothing changed here, for any
  // other item or when the bank was opened instead.
  bool Buy(const std::string& npcId, int index);
  // The backdrop, the photo, its buy panel and the crystals go.
  void Close();
  void RefreshCrystals();
  // Landscape puts the photo on the left and the buy panel beside it.
  void Layout(OrientationType orientation);

  bool IsBlurred() const { return _blurOverlay && _blurOverlay->active; }

  engine::Image& fullSizeContentBackground;
  engine::Node& panel;
  engine::Image& frame;
  engine::Node& fullSizeContainer;
  engine::Node& buyContent;
  ButtonScalable& buyContentButton;
  engine::Text& costText;
  ButtonScalable& backButton;
  engine::Node& crystalsWidget;
  engine::Text& crystalsText;

 private:
  void ShowAnimatedContent(const std::string& npcId, const NpcContent& item);

  engine::FrameLoop& _loop;  // drives the opened video's loop
  NpcController* _npcController = nullptr;
  UserData* _userData = nullptr;
  engine::Node* _blurOverlay = nullptr;  // inside fullSizeContainer, remade with its content
  LocalizedText _buyLabel;
  engine::DisposableBag _subscriptions;
};
