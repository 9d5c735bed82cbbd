#pragma once
// The currency curves as a plain SVG picture, one panel a figure (money, crystals and energy at the
// day's end; money earned and spent that day): the p10 to p90 band shaded, the median drawn over it.

#include <string>
#include <vector>

#include "tools/sim/Figures.h"

namespace sim {

std::string CurrencyChartSvg(const std::vector<DayCurves>& curves);

// The smallest of 1, 2 or 5 times a power of ten that is at least `value` (1 for 0 and less): the
// top of a panel's scale.
int ScaleTop(int value);

}  // namespace sim
