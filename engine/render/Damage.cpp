#include "engine/render/Damage.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// How far ahead a command is looked for when the frames stop matching: enough for a few commands
// that appeared or went (a particle, a popup's texts) without matching far-apart repeats.
constexpr std::size_t LookAhead = 8;
// Past this many boxes they are drawn as one around them all: each box costs a pass over the commands.
constexpr std::size_t MaxBoxes = 16;

bool Same(const PlacedCommand& a, const PlacedCommand& b) { return a.clip == b.clip && *a.command == *b.command; }

// Adds `box`, merging it with every box it overlaps (the merged box may then overlap others).
void Add(std::vector<PixelBox>& boxes, PixelBox box) {
  if (box.IsEmpty()) return;
  for (auto it = boxes.begin(); it != boxes.end();) {
    if (it->Overlaps(box)) {
      box = box.Union(*it);
      boxes.erase(it);
      it = boxes.begin();
    } else {
      ++it;
    }
  }
  boxes.push_back(box);
}

}  // namespace

PixelBox PixelBox::Intersect(const PixelBox& other) const {
  return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
          std::min(bottom, other.bottom)};
}

PixelBox PixelBox::Union(const PixelBox& other) const {
  if (IsEmpty()) return other;
  if (other.IsEmpty()) return *this;
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

// Walks both frames in order. Where they part, a command of one is looked for a little ahead in the
// other (commands added or removed); failing that, the two are taken as one command changed.
std::vector<PixelBox> ChangedBoxes(std::span<const PlacedCommand> before, std::span<const PlacedCommand> after) {
  std::vector<PixelBox> boxes;
  std::size_t i = 0, j = 0;
  while (i < before.size() && j < after.size()) {
    if (Same(before[i], after[j])) {
      ++i, ++j;
      continue;
    }
    std::size_t removed = 0, added = 0;
    for (std::size_t d = 1; d <= LookAhead && !removed && !added; ++d) {
      if (i + d < before.size() && Same(before[i + d], after[j])) removed = d;
      else if (j + d < after.size() && Same(before[i], after[j + d])) added = d;
    }
    if (!removed && !added) removed = added = 1;
    for (; removed > 0; --removed) Add(boxes, before[i++].footprint);
    for (; added > 0; --added) Add(boxes, after[j++].footprint);
  }
  for (; i < before.size(); ++i) Add(boxes, before[i].footprint);
  for (; j < after.size(); ++j) Add(boxes, after[j].footprint);
  if (boxes.size() > MaxBoxes) {
    PixelBox all;
    for (const PixelBox& box : boxes) all = all.Union(box);
    boxes = {all};
  }
  return boxes;
}

}  // namespace engine
