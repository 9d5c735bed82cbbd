/*
 * Works out where burst pictures start, scatter and land, supplies the pictures and builds their
 * moves. Points are in the container's own units, and Flights::Add only fills the two sequences,
 * leaving it to the caller to play them.
 */
#include "game/screens/Burst.h"

#include <cmath>
#include <utility>

namespace burst {

engine::Vec2 LocalCentre(const engine::Node& container, const engine::Node& node) {
  const engine::Rect area = container.WorldRect();
  const engine::Rect rect = node.WorldRect();
  const float scale = container.WorldScale();
  // World sizes include the container's scale, so dividing undoes it: at scale 2, a centre 100
  // world units right of the container's left edge gives x = 50.
  return {(rect.x + rect.w / 2 - area.x) / scale, (rect.y + rect.h / 2 - area.y) / scale};
}

engine::Vec2 RandomSphereOffset(std::mt19937& random, float radius) {
  std::normal_distribution<float> axis;
  float x = 0, y = 0, z = 0, length = 0;
  // Three normal draws, once normalised, point in a uniformly random direction; a length near zero
  // is drawn again because it is divided by below.
  while (length < 1e-6f) {
    x = axis(random);
    y = axis(random);
    z = axis(random);
    length = std::sqrt(x * x + y * y + z * z);
  }
  return engine::Vec2{x, y} * (radius / length);
}

void Flights::Add(engine::Image& picture, engine::Vec2 start, engine::Vec2 scattered, engine::Vec2 end,
                   double scatterDuration, double flightDuration, std::function<void()> landed) {
  // The moves hold the picture by reference, so it must outlive both sequences.
  const auto move = [&picture](engine::Vec2 position) { picture.anchoredPosition = position; };
  auto out = engine::MoveTween(start, scattered, scatterDuration, move).SetEase(engine::Ease::OutQuad);
  auto in = engine::MoveTween(scattered, end, flightDuration, move).SetEase(engine::Ease::InOutQuart);
  in.OnComplete(std::move(landed));
  // The first pair opens a step in each sequence and later pairs join it.
  if (std::exchange(empty, false)) {
    scatter.Append(std::move(out));
    flight.Append(std::move(in));
  } else {
    scatter.Join(std::move(out));
    flight.Join(std::move(in));
  }
}

engine::Image& TakePicture(std::deque<engine::Image*>& hidden, engine::Node& container, const engine::Image& prefab) {
  if (!hidden.empty()) {
    engine::Image& reused = *hidden.front();
    hidden.pop_front();
    return reused;
  }
  auto& picture = container.AddChild<engine::Image>(prefab.name);
  picture.anchorMin = picture.anchorMax = {0, 0};
  picture.sizeDelta = prefab.sizeDelta;
  picture.raycastTarget = prefab.raycastTarget;
  picture.active = false;
  return picture;
}

}  // namespace burst
