#pragma once
// A reference to a picture by its path under the content folder ("Art/Icons/Money.svg").
// Records carry sprites; the renderer loads and caches the pixels when a sprite is drawn.

#include <string>

namespace engine {

struct Sprite {
  std::string path;

  bool IsEmpty() const { return path.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
