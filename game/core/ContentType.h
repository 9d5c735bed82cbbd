#pragma once
// Kind of a character's content item.

#include "protocol/EnumNames.h"

enum class ContentType {
  Photo = 0,
  Video = 1,
};

template <>
struct EnumNames<ContentType> {
  static constexpr auto names = std::to_array<EnumName<ContentType>>({
      {ContentType::Photo, "Photo"},
      {ContentType::Video, "Video"},
  });
};
