#pragma once
// What the reward bursts share: where a node's centre lies in the layer their pictures fly in,
// and the random scatter of the pictures.
//
//   const engine::Vec2 start = burst::LocalCentre(container, collectButton);
//   const engine::Vec2 scattered = start + burst::RandomSphereOffset(random, maxDistance);

#include <deque>
#include <random>

#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace burst {

// The centre of `node` in `container`'s own units, from its top-left corner.
engine::Vec2 LocalCentre(const engine::Node& container, const engine::Node& node);

// A random point on the sphere of `radius` about the origin, seen from the front: a burst spreads
// in depth too, so some pictures land close to where they started.
engine::Vec2 RandomSphereOffset(std::mt19937& random, float radius);

// A hidden picture to fly: the first of `hidden` when there is one, else a new one in `container`
// shaped like `prefab` (placed from the container's top-left corner).
engine::Image& TakePicture(std::deque<engine::Image*>& hidden, engine::Node& container, const engine::Image& prefab);

}  // namespace burst
