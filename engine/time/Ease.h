#pragma once
// Named easing curves for tweens (the standard Penner formulas).

namespace engine {

enum class Ease { Linear, InOutSine, OutBack, OutCubic, OutQuad, InOutQuad, InOutQuart };

// Eased progress for linear progress t in [0, 1]: 0 at 0 and exactly 1 at 1. OutBack overshoots
// past 1 on the way (overshoot 1.70158).
double ApplyEase(Ease ease, double t);

}  // namespace engine
