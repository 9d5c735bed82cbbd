#pragma once
// The root of a UI tree: the whole virtual canvas, which the renderer scales to the window.

#include <cstddef>
#include <string>
#include <utility>

#include "engine/ui/Node.h"

namespace engine {

inline constexpr Vec2 kPortraitCanvas{1080, 1920};
inline constexpr Vec2 kLandscapeCanvas{1920, 1080};

class Canvas : public Node {
 public:
  explicit Canvas(std::string name = "Canvas", Vec2 size = kPortraitCanvas)
      : Node(std::move(name)) {
    Place({0, 0}, {0, 0}, size);
  }

  // One frame's commands, on a list the size of the canvas.
  DrawList Render() const {
    DrawList list;
    list.canvasWidth = sizeDelta.x;
    list.canvasHeight = sizeDelta.y;
    list.commands.reserve(lastCommandCount_);  // frames draw much the same as the one before
    Draw(list);
    lastCommandCount_ = list.commands.size();
    return list;
  }

 private:
  mutable std::size_t lastCommandCount_ = 0;
};

}  // namespace engine
