#pragma once
// The root of a UI tree: the whole virtual canvas, which the renderer scales to the window.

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
    Draw(list);
    return list;
  }
};

}  // namespace engine
