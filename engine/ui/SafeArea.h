#pragma once
// Keeps its children out of the notch and the rounded corners: it covers its parent until Fit
// gives it the device's safe area, which the platform reports in screen pixels.

#include <string>

#include "engine/ui/Node.h"

namespace engine {

class SafeArea : public Node {
 public:
  explicit SafeArea(std::string name);

  // `safeArea` on a screen of `screenSize`, y downwards; an empty screen leaves the fit as it is.
  void Fit(Rect safeArea, Vec2 screenSize);
};

}  // namespace engine
