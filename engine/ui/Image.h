#pragma once
// A picture, or without one a plain rectangle of `color` (panels, dim backgrounds, bars).
// Images take taps by default, so one laid over the screen covers what is beneath it.

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Node.h"

namespace engine {

class Image : public Node {
 public:
  explicit Image(std::string name, Sprite sprite = {});

  Sprite sprite;
  Sprite overrideSprite;  // shown instead of `sprite` while set
  Color color;
  float fillAmount = 1;    // 0..1 from the left, as a horizontal fill bar
  float cornerRadius = 0;  // for rectangles without a picture
  bool enabled = true;     // a disabled image draws nothing and takes no taps

  const Sprite& ShownSprite() const { return overrideSprite.IsEmpty() ? sprite : overrideSprite; }

  const char* TypeName() const override { return "Image"; }
  bool BlocksRaycasts() const override { return enabled && raycastTarget; }

 protected:
  void DrawSelf(DrawList& list, const Placement& at) const override;
};

}  // namespace engine
