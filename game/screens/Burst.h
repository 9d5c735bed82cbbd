#pragma once
// What the reward bursts share: where a node's centre lies in the layer their pictures fly in,
// the random scatter of the pictures, their pool of hidden pictures and their moves.
//
//   const engine::Vec2 start = burst::LocalCentre(container, collectButton);
//   const engine::Vec2 scattered = start + burst::RandomSphereOffset(random, maxDistance);

#include <deque>
#include <functional>
#include <random>

#include "engine/time/Tween.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace burst {

// The centre of `node` in `container`'s own units, from its top-left corner.
engine::Vec2 LocalCentre(const engine::Node& container, const engine::Node& node);

// A random point on the sphere of `radius` about the origin, seen from the front: a burst spreads
// in depth too, so some pictures land close to where they started.
engine::Vec2 RandomSphereOffset(std::mt19937& random, float radius);

// A burst's moves: all its pictures scatter together (easing out), then all fly to where they land
// together (easing in and out).
struct Flights {
  // `picture` from `start` out to `scattered`, then on to `end`; `landed` runs when it arrives.
  void Add(engine::Image& picture, engine::Vec2 start, engine::Vec2 scattered, engine::Vec2 end,
           double scatterDuration, double flightDuration, std::function<void()> landed);

  engine::Sequence scatter;
  engine::Sequence flight;
  bool empty = true;
};

// A hidden picture to fly: the first of `hidden` when there is one, else a new one in `container`
// shaped like `prefab` (placed from the container's top-left corner).
engine::Image& TakePicture(std::deque<engine::Image*>& hidden, engine::Node& container, const engine::Image& prefab);

}  // namespace burst
