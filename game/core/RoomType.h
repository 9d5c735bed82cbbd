/*
 * Numbers the rooms and pairs each value with its text name; a new room needs an entry in both
 * lists.
 */
#pragma once
// The rooms shown behind the screens.

#include "protocol/EnumNames.h"

enum class RoomType {
  Main = 0,
  LuckyWheel = 1,
  ChoiceGirl = 2,
};

template <>
struct EnumNames<RoomType> {
  static constexpr auto names = std::to_array<EnumName<RoomType>>({
      {RoomType::Main, "Main"},
      {RoomType::LuckyWheel, "LuckyWheel"},
      {RoomType::ChoiceGirl, "ChoiceGirl"},
  });
};
