#pragma once
// Layout orientation: of the build (GameSettings) and of each screen's own layout.

#include "protocol/EnumNames.h"

enum class OrientationType {
  Vertical = 0,
  Horizontal = 1,
};

template <>
struct EnumNames<OrientationType> {
  static constexpr auto names = std::to_array<EnumName<OrientationType>>({
      {OrientationType::Vertical, "Vertical"},
      {OrientationType::Horizontal, "Horizontal"},
  });
};
