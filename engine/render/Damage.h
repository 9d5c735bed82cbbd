#pragma once
// Which pixels of a frame can differ from the frame before, found from the two frames' commands
// alone, so a renderer that keeps its pixels between frames redraws only those.

#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Whole pixels from left/top up to, not including, right/bottom.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
  bool Overlaps(const PixelBox& other) const { return !Intersect(other).IsEmpty(); }
  PixelBox Intersect(const PixelBox& other) const;
  PixelBox Union(const PixelBox& other) const;  // the box around both
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A command as it lands on the canvas: the clip it is drawn under and every pixel it can touch,
// already cut to that clip (empty for the clip commands themselves, which draw nothing).
struct PlacedCommand {
  const DrawCommand* command = nullptr;
  PixelBox clip;
  PixelBox footprint;
};

// The boxes to redraw to turn the frame `before` into `after`: the old and the new places of every
// command that is not in both frames, in the same order and under the same clip. Every other pixel
// is drawn by the same commands in the same order, so it is already right. Overlapping boxes are
// merged; none at all for equal frames.
std::vector<PixelBox> ChangedBoxes(std::span<const PlacedCommand> before, std::span<const PlacedCommand> after);

}  // namespace engine
