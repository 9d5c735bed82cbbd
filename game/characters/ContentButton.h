#pragma once
// One thumbnail of the gallery: a content item's preview with the look of its status.
//
//   Status      btn interactable   lock overlays   blurImage   openButton (with the price)
//   Open        yes                hidden          hidden      hidden
//   NeedToBuy   yes                hidden          shown       shown
//   Close       no                 shown           hidden      hidden
//
// A video shows its border. The new-item indicator is shown and hidden by the screen.
//
//   <name>                     btn, the thumbnail itself
//     preview, blurImage, lockImage2 (the veil), lockImage (the padlock), border,
//     indicator, openButton/costIcon, costValueText
//
// ContentVideoButton adds a golden border over the preview, as it is made.

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/GalleryContentStatus.h"
#include "game/core/NpcContent.h"
#include "game/screens/ButtonScalable.h"

class ContentButton {
 public:
  static constexpr engine::Vec2 Size{300, 400};  // the previews are 3:4

  // A thumbnail named `name` under `parent`; place `btn` afterwards.
  ContentButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  ContentButton(const ContentButton&) = delete;
  ContentButton& operator=(const ContentButton&) = delete;
  virtual ~ContentButton() = default;

  // Shows the item as `contentType` (its status) has it; both btn and openButton call `action`.
  void Init(const NpcContent& itemContent, GalleryContentStatus contentType, std::function<void()> action);
  void ActivateIndicator() { indicator.active = true; }
  void DisableIndicator() { indicator.active = false; }
  // Fires the thumbnail's click as a tap would, whether it can be tapped or not.
  void Click() { btn.onClick.Invoke(); }

  ButtonScalable& btn;
  engine::Image& preview;
  engine::Image& blurImage;
  engine::Image& lockImage2;
  engine::Image& lockImage;
  engine::Image& border;
  engine::Image& indicator;
  ButtonScalable& openButton;
  engine::Image& costIcon;  // the cost resource's icon, set by the screen
  engine::Text& costValueText;
  int costValue = 0;

 private:
  engine::DisposableBag _clicks;
};

class ContentVideoButton : public ContentButton {
 public:
  ContentVideoButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);

  engine::Image& goldenBorder;
};
