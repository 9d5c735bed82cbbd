#pragma once
// A character's header in the gallery: her portrait, her name and how many of her items are
// unlocked out of all of them.
//
//   <name>                the header row
//     icon, nameText, photoCountText   "<unlocked>/<items>"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GalleryTittleGirl {
 public:
  static constexpr float Height = 130;

  // A header named `name` under `parent`; place `row` afterwards.
  GalleryTittleGirl(engine::Node& parent, std::string name);
  GalleryTittleGirl(const GalleryTittleGirl&) = delete;
  GalleryTittleGirl& operator=(const GalleryTittleGirl&) = delete;

  void Init(const engine::Sprite& iconSprite, const std::string& nameValue, int openPhotosCount, int countPhotos);

  engine::Image& row;
  engine::Image& icon;
  engine::Text& nameText;
  engine::Text& photoCountText;
};
