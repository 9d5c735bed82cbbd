/*
 * Builds the picture as one string, panel under panel. Each panel finds its highest value, rounds
 * it up with ScaleTop and maps days and values to pixels through a Scale. Points then writes the
 * coordinates for both the band and the median line, so the two always share one scale.
 */
#include "tools/sim/Chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace sim {
namespace {

constexpr int Width = 760;
constexpr int PanelHeight = 170;
constexpr int Left = 70;    // room for the scale's numbers
constexpr int Right = 20;
constexpr int Top = 34;     // room for the panel's title
constexpr int Bottom = 26;  // room for the days

// The member pointer picks which figure of a day the panel draws, so one drawing function serves
// all the panels.
struct Panel {
  std::string_view title;
  Spread DayCurves::*figure;
};

constexpr Panel Panels[] = {
    {"Money at the day's end", &DayCurves::money},     {"Crystals at the day's end", &DayCurves::crystals},
    {"Energy at the day's end", &DayCurves::energy},   {"Money earned that day", &DayCurves::moneyEarned},
    {"Money spent that day", &DayCurves::moneySpent},
};

// Where a panel's days and values land in the picture.
struct Scale {
  int firstDay, lastDay, top, panelTop;

  // Spreads the days over the 760 - 70 - 20 = 670 pixels between the margins: for days 1 to 4, day
  // 2 lands at 70 + 670 / 3 = 293.3. The span is at least 1, so a single day does not divide by
  // zero and sits at the left edge.
  double X(int day) const {
    const double span = std::max(1, lastDay - firstDay);
    return Left + (day - firstDay) * (Width - Left - Right) / span;
  }
  // SVG's y grows downwards, hence the 1.0 minus. The plot is 170 - 34 - 26 = 110 pixels high: the
  // scale's top lies 34 below the panel's top, and 0 lies 144 below it.
  double Y(int value) const {
    const double plotHeight = PanelHeight - Top - Bottom;
    return panelTop + Top + plotHeight * (1.0 - static_cast<double>(value) / top);
  }
};

// `figure` picks the currency and `rank` the percentile. Points come in the order of `curves`,
// which the band relies on.
std::string Points(const std::vector<DayCurves>& curves, const Scale& scale, Spread DayCurves::*figure,
                   int Spread::*rank) {
  std::string points;
  for (const DayCurves& day : curves) {
    points += fmt::format("{:.1f},{:.1f} ", scale.X(day.day), scale.Y((day.*figure).*rank));
  }
  return points;
}

// Needs at least one day, since it reads the first and the last; CurrencyChartSvg returns early
// when there are none.
std::string DrawPanel(const std::vector<DayCurves>& curves, const Panel& panel, int panelTop) {
  int highest = 0;
  // p90 is the highest of the three ranks, so a scale that holds it holds the whole band and the
  // median.
  for (const DayCurves& day : curves) highest = std::max(highest, (day.*panel.figure).p90);
  const Scale scale{curves.front().day, curves.back().day, ScaleTop(highest), panelTop};
  std::string band = Points(curves, scale, panel.figure, &Spread::p90);
  // The band is one closed shape: along p90 from left to right, then back along p10. With both in
  // the same direction the outline would cross itself.
  std::vector<DayCurves> backwards(curves.rbegin(), curves.rend());
  band += Points(backwards, scale, panel.figure, &Spread::p10);

  const double left = scale.X(scale.firstDay), right = scale.X(scale.lastDay);
  const double top = scale.Y(scale.top), bottom = scale.Y(0);
  std::string svg = fmt::format("<text x=\"{}\" y=\"{}\" class=\"title\">{}</text>\n", Left, panelTop + 20, panel.title);
  svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" class=\"frame\"/>\n", left, top,
                     right - left, bottom - top);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"scale\">{}</text>\n", Left - 6, top + 4, scale.top);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"scale\">0</text>\n", Left - 6, bottom + 4);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"day\">day {}</text>\n", left, bottom + 18, scale.firstDay);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"day last\">day {}</text>\n", right, bottom + 18,
                     scale.lastDay);
  svg += fmt::format("<polygon points=\"{}\" class=\"band\"/>\n", band);
  svg += fmt::format("<polyline points=\"{}\" class=\"median\"/>\n", Points(curves, scale, panel.figure, &Spread::p50));
  return svg;
}

}  // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on, so 130 gives 200. The result is at least 1, which keeps
// Scale::Y from dividing by zero.
int ScaleTop(int value) {
  for (long long step = 1;; step *= 10) {
    for (const int factor : {1, 2, 5}) {
      // The steps are long long because the one above a large int may not fit: 2,100,000,000 leads
      // to 5,000,000,000, which is cut to INT32_MAX.
      if (step * factor >= value) return static_cast<int>(std::min<long long>(step * factor, INT32_MAX));
    }
  }
}

std::string CurrencyChartSvg(const std::vector<DayCurves>& curves) {
  constexpr int panels = std::size(Panels);
  // The 30 extra pixels hold the note under the last panel: 5 * 170 + 30 = 880.
  const int height = panels * PanelHeight + 30;
  // Doubled braces come out as single ones in the style rules; {0} and {1} are the width and
  // height, each used twice.
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
      "<style>\n"
      "text {{ font: 13px sans-serif; fill: #333; }}\n"
      ".title {{ font-weight: bold; }}\n"
      ".scale {{ text-anchor: end; }}\n"
      ".day {{ fill: #666; }}\n"
      ".last {{ text-anchor: end; }}\n"
      ".note {{ text-anchor: middle; fill: #666; }}\n"
      ".frame {{ fill: none; stroke: #ccc; }}\n"
      ".band {{ fill: #e2557a; fill-opacity: 0.22; stroke: none; }}\n"
      ".median {{ fill: none; stroke: #c0284f; stroke-width: 2; }}\n"
      "</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
      Width, height);
  if (curves.empty()) return svg + "<text x=\"20\" y=\"30\">No days were played.</text>\n</svg>\n";
  for (int i = 0; i < panels; ++i) svg += DrawPanel(curves, Panels[i], i * PanelHeight);
  svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"note\">Line: the median player. Band: p10 to p90.</text>\n",
                     Width / 2, height - 8);
  return svg + "</svg>\n";
}

}  // namespace sim
