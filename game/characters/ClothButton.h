#pragma once
// One row of the wardrobe: a cloth with its icon and name, and what the player can do with it by
// its status: buy it (Default), put it on (Bought), or nothing but the worn mark (Equipped). A tap
// on either button raises Clicked with the row; the wardrobe decides what the tap means.
//
//   <cloth id>                 the row, named after the cloth
//     frame/icon               the cloth's icon on its cubby
//     text                     the cloth's name
//     buyButton                shown while not bought: {background, icon (the price's resource), text (the price)}
//     equipButton              shown once bought, while not worn: {background, icon, text}
//     unequipImage             the mark of the worn cloth: {icon, text}

#include <memory>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"
#include "game/characters/ClothItem.h"
#include "game/characters/ClothStatus.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/TextIconButton.h"

class ClothButton {
 public:
  ClothButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  ClothButton(const ClothButton&) = delete;
  ClothButton& operator=(const ClothButton&) = delete;

  // A new row under `parent` for `info`, showing `status`; its buy button shows the price beside
  // `priceIcon`, the icon of the cloth's resource.
  static std::unique_ptr<ClothButton> Instantiate(engine::Node& parent, const ClothItem& info, ClothStatus status,
                                                  const engine::Sprite& priceIcon, engine::Bus& bus,
                                                  engine::FrameLoop& loop);

  // Default -> Bought -> Equipped -> Bought; any other value stays as it is.
  static ClothStatus NextStatus(ClothStatus status);

  ClothStatus Status() const { return _status; }
  // Stores the status and shows its buttons; a value outside the three is stored alone.
  void SetStatus(ClothStatus status);
  // Moves the row on to its next status.
  void ChangeStatus() { SetStatus(NextStatus(_status)); }

  engine::Sprite frameSprite{"Art/Wardrobe/ClothFrame.svg"};
  engine::Sprite equipSprite{"Art/Icons/Wear.svg"};
  engine::Sprite wornSprite{"Art/Icons/Worn.svg"};

  engine::Image& row;
  engine::Image& frame;
  engine::Image& icon;
  engine::Text& text;
  TextIconButton& buyButton;
  TextIconButton& equipButton;
  engine::Image& unequipImage;

  ClothItem info;
  engine::Signal<ClothButton*> Clicked;  // with the row

 private:
  ClothStatus _status = ClothStatus::Default;
  LocalizedText _text;
  LocalizedText _equipText;
  LocalizedText _wornText;
  engine::DisposableBag _clicks;
};
