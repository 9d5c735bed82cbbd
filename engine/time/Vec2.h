#pragma once
// A 2D point or offset on the virtual canvas, as much vector maths as tweens need.

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 v, float k) { return {v.x * k, v.y * k}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;

  float Length() const { return std::hypot(x, y); }
};

}  // namespace engine
