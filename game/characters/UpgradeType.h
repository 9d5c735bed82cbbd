/*
 * Gives each upgrade group a fixed number and a text name; enum and table must be kept in step.
 */
#pragma once
// The three upgrade groups of a character.

#include "protocol/EnumNames.h"

enum class UpgradeType {
  Beauty = 0,
  Flat = 1,
  Education = 2,
};

template <>
struct EnumNames<UpgradeType> {
  static constexpr auto names = std::to_array<EnumName<UpgradeType>>({
      {UpgradeType::Beauty, "Beauty"},
      {UpgradeType::Flat, "Flat"},
      {UpgradeType::Education, "Education"},
  });
};
