#pragma once
// A button that asks for a room behind the screens on each click:
//
//   ChangeRoomButton toChoice(choiceButton, bus, {RoomType::ChoiceGirl});

#include <utility>

#include "game/core/CoreMessages.h"
#include "game/characters/CharacterMessages.h"
#include "game/screens/EventButton.h"

class ChangeRoomButton : public EventButton<RoomStatusChangeRequest> {
 public:
  ChangeRoomButton(engine::Button& btn, engine::Bus& bus, RoomStatusChangeRequest message)
      : EventButton(btn, bus, std::move(message)) {}
};
