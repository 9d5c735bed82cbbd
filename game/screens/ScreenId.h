/*
 * Gives every screen a fixed number and a text name. The enum holds the numbers, and the EnumNames
 * specialisation below pairs each member with its spelling for code that needs it as text.
 */
#pragma once
// Identity of each screen; a screen's root node is named after its member.

#include "protocol/EnumNames.h"

// Each value is written out, so adding a member in the middle does not renumber the rest. The
// values are not contiguous: 19 is skipped, so do not loop over the range as if each number were a
// screen.
enum class ScreenId {
  Default = 0,
  DailyBonus = 1,
  Wardrobe = 2,
  Gallery = 3,
  Upgrades = 4,
  Main = 5,
  Bank = 6,
  Dialogue = 7,
  ChoiceGirl = 8,
  Achievement = 9,
  CheatMenu = 10,
  LuckyWheel = 11,
  NotEnoughEnergy = 12,
  CharacterSpeakingPopup = 13,
  Fader = 14,
  Tutorial = 15,
  Settings = 16,
  Languages = 17,
  Offers = 18,
  InternetConnection = 20,
  Chat = 21,
};

// A separate list from the enum: a new or renamed member needs its row changed here too. The array
// takes its length from the rows, so there is no count to update.
template <>
struct EnumNames<ScreenId> {
  static constexpr auto names = std::to_array<EnumName<ScreenId>>({
      {ScreenId::Default, "Default"},
      {ScreenId::DailyBonus, "DailyBonus"},
      {ScreenId::Wardrobe, "Wardrobe"},
      {ScreenId::Gallery, "Gallery"},
      {ScreenId::Upgrades, "Upgrades"},
      {ScreenId::Main, "Main"},
      {ScreenId::Bank, "Bank"},
      {ScreenId::Dialogue, "Dialogue"},
      {ScreenId::ChoiceGirl, "ChoiceGirl"},
      {ScreenId::Achievement, "Achievement"},
      {ScreenId::CheatMenu, "CheatMenu"},
      {ScreenId::LuckyWheel, "LuckyWheel"},
      {ScreenId::NotEnoughEnergy, "NotEnoughEnergy"},
      {ScreenId::CharacterSpeakingPopup, "CharacterSpeakingPopup"},
      {ScreenId::Fader, "Fader"},
      {ScreenId::Tutorial, "Tutorial"},
      {ScreenId::Settings, "Settings"},
      {ScreenId::Languages, "Languages"},
      {ScreenId::Offers, "Offers"},
      {ScreenId::InternetConnection, "InternetConnection"},
      {ScreenId::Chat, "Chat"},
  });
};
