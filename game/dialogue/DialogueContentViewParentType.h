#pragma once
// The screen a dialogue node view (and the full-size requests it sends) belongs to.

#include "protocol/EnumNames.h"

enum class DialogueContentViewParentType {
  Dialogue = 0,
  Chat = 1,
};

template <>
struct EnumNames<DialogueContentViewParentType> {
  static constexpr auto names = std::to_array<EnumName<DialogueContentViewParentType>>({
      {DialogueContentViewParentType::Dialogue, "Dialogue"},
      {DialogueContentViewParentType::Chat, "Chat"},
  });
};
