/*
 * Shortens amounts by integer division, so they round down: 999,999 becomes "999K". Negative
 * numbers are written in full.
 */
#include "game/screens/NumberText.h"

#include "engine/data/Format.h"

std::string ShortNumberText(int number) {
  if (number < 1'000) return std::to_string(number);
  if (number < 1'000'000) return engine::Format("{0}K", number / 1'000);
  return engine::Format("{0}M", number / 1'000'000);
}
