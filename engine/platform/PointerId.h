#pragma once
// Which pointer an input event comes from: the mouse, or one finger of a touch screen (SDL's
// finger ids are 64-bit).

#include <cstdint>

namespace engine {

using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

}  // namespace engine
