/*
 * Publishes a TapToCaharacterMessage for each click, on a bus that must outlive the button.
 */
#include "game/characters/view/CharacterClickHandler.h"

#include <utility>

#include "game/characters/CharacterMessages.h"

CharacterClickHandler::CharacterClickHandler(std::string name, engine::Bus& bus)
    : Button(std::move(name)), _click(onClick.Add([&bus] { bus.Publish(TapToCaharacterMessage{}); })) {}
