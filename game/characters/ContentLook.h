#pragma once
// The look of a content item that is not open yet, which the gallery and the dialogue share: the
// blur laid over its picture.
//
//   engine::Node& blur = content_look::AddBlurOverlay(photo, "blurEffect", 160);

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Node.h"

namespace content_look {

inline const engine::Sprite LockSprite{"Art/Dialogue/Lock.svg"};

// What covers a photo still to be bought, stretched over `parent`: the picture beneath shows
// through a coarse mosaic of frosted tiles, with a lock in the middle. It takes no taps, so the
// photo under it stays tappable. `lockSize` is the lock's round plate.
engine::Node& AddBlurOverlay(engine::Node& parent, std::string name, float lockSize);

}  // namespace content_look
