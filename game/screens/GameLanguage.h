#pragma once
// The languages of the game, by their English names. The member names are what translation file
// headers, the dialogue file table and the save ("current.language") write.

#include <string_view>

#include "protocol/EnumNames.h"

enum class GameLanguage {
  English = 0,
  Russian = 1,
  German = 2,
  French = 3,
  Spanish = 4,
  Italian = 5,
  Portuguese = 6,
  Polish = 7,
  Turkish = 8,
  Ukrainian = 9,
  Japanese = 10,
  Korean = 11,
  Chinese = 12,
};

template <>
struct EnumNames<GameLanguage> {
  static constexpr auto names = std::to_array<EnumName<GameLanguage>>({
      {GameLanguage::English, "English"},
      {GameLanguage::Russian, "Russian"},
      {GameLanguage::German, "German"},
      {GameLanguage::French, "French"},
      {GameLanguage::Spanish, "Spanish"},
      {GameLanguage::Italian, "Italian"},
      {GameLanguage::Portuguese, "Portuguese"},
      {GameLanguage::Polish, "Polish"},
      {GameLanguage::Turkish, "Turkish"},
      {GameLanguage::Ukrainian, "Ukrainian"},
      {GameLanguage::Japanese, "Japanese"},
      {GameLanguage::Korean, "Korean"},
      {GameLanguage::Chinese, "Chinese"},
  });
};

// The member with this exact name. Names come from the save, which must not stop the game: an
// unknown one is logged as a warning naming `source` and read as English.
GameLanguage GameLanguageFromName(std::string_view name, std::string_view source);
