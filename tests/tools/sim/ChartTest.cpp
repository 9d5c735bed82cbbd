#include "tools/sim/Chart.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Chart, TheScaleEndsOnARoundNumber) {
  const struct {
    int value;
    int top;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 5}, {7, 10}, {10, 10}, {11, 20}, {1999, 2000}, {2001, 5000}};
  for (const auto& c : cases) EXPECT_EQ(sim::ScaleTop(c.value), c.top) << c.value;
}

// The y of each point of a polyline's "points".
std::vector<double> Ys(const std::string& points) {
  std::vector<double> ys;
  std::istringstream in(points);
  double x = 0, y = 0;
  char comma = 0;
  while (in >> x >> comma >> y) ys.push_back(y);
  return ys;
}

TEST(Chart, EachFigureHasItsMedianOverItsBandOnItsOwnScale) {
  std::vector<sim::DayCurves> curves;
  for (int day = 1; day <= 4; ++day) {
    const sim::Spread money{.p10 = 100 * day, .p50 = 250 * day, .p90 = 500 * day};  // the top is 2000
    curves.push_back({.day = day, .money = money, .crystals = {1, 2, 3}, .energy = {0, 50, 100}, .moneyEarned = {}, .moneySpent = {}});
  }
  const std::string svg = sim::CurrencyChartSvg(curves);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(svg.c_str())) << svg;
  const auto root = document.child("svg");
  std::vector<pugi::xml_node> medians, bands, frames;
  for (const auto node : root.children()) {
    const std::string kind = node.attribute("class").value();
    if (kind == "median") medians.push_back(node);
    if (kind == "band") bands.push_back(node);
    if (kind == "frame") frames.push_back(node);
  }
  ASSERT_EQ(medians.size(), 5u);
  ASSERT_EQ(bands.size(), 5u);
  ASSERT_EQ(frames.size(), 5u);

  // Money: the median of day 4 (1000) halfway up a scale to 2000, day 1's (250) an eighth up.
  const double top = frames[0].attribute("y").as_double();
  const double bottom = top + frames[0].attribute("height").as_double();
  const std::vector<double> money = Ys(medians[0].attribute("points").value());
  ASSERT_EQ(money.size(), 4u);
  EXPECT_NEAR(money[3], bottom - (bottom - top) / 2, 0.1);
  EXPECT_NEAR(money[0], bottom - (bottom - top) / 8, 0.1);
  // The band goes along p90 and back along p10: twice the days.
  EXPECT_EQ(Ys(bands[0].attribute("points").value()).size(), 8u);
  // Energy's top is 100, reached by its p90 only.
  const double energyTop = frames[2].attribute("y").as_double();
  EXPECT_NEAR(Ys(bands[2].attribute("points").value())[0], energyTop, 0.1);
}

TEST(Chart, NoDaysStillMakeAPicture) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(sim::CurrencyChartSvg({}).c_str()));
}

}  // namespace
