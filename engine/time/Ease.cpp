// The easing formulas.
#include "engine/time/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

double ApplyEase(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InOutSine:
      return -(std::cos(std::numbers::pi * t) - 1) / 2;
    case Ease::OutBack: {
      // 1 + (s + 1)u^3 + s u^2 with u = t - 1, grouped so that t = 0 gives exactly 0.
      constexpr double overshoot = 1.70158;
      const double u = t - 1;
      return 1 + u * u * u + overshoot * (u * u * u + u * u);
    }
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3);
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InOutQuart:
      return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
  }
  return t;
}

}  // namespace engine
