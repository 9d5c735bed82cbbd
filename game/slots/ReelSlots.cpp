/*
 * Keeps a strip position for each symbol and turns it into a place on screen. Update moves all the
 * positions down by the same step while `spin` is set, and Align ends the spin by dealing every
 * symbol a slot of its own. Both go through Place, so the stored position and the picture can't
 * drift apart. Pictures and positions share the index order of SlotSymbols.
 */
#include "game/slots/ReelSlots.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/SlotTable.h"

namespace {

constexpr float kSymbolShare = 0.9f;  // of a cell, so neighbours keep a gap

std::size_t IndexOf(std::string_view symbol) {
  const auto found = std::ranges::find(SlotSymbols, symbol);
  if (found == SlotSymbols.end()) throw std::invalid_argument("no slot symbol " + std::string(symbol));
  return static_cast<std::size_t>(found - SlotSymbols.begin());
}

}  // namespace

ReelSlots::ReelSlots(engine::Node& window, float cellHeight) : _window(window), _cellHeight(cellHeight) {
  constexpr std::array<float, 6> slots = {FirstCoordinateSlotInReel, SecondCoordinateSlotInReel,
                                          ThirdCoordinateSlotInReel, FourthCoordinateSlotInReel,
                                          FifthCoordinateSlotInReel, SixthCoordinateSlotInReel};
  for (std::size_t i = 0; i < SlotSymbols.size(); ++i) {
    const std::string name(SlotSymbols[i]);
    auto& symbol = window.AddChild<engine::Image>(name, engine::Sprite{"Art/Slots/Symbols/" + name + ".svg"});
    symbol.raycastTarget = false;
    _symbols[i] = &symbol;
    Place(i, slots[i]);
  }
}

void ReelSlots::Update(double deltaTime) {
  if (!spin) return;
  const auto step = static_cast<float>(TheTorsionSpeedOfThePost * deltaTime);
  for (std::size_t i = 0; i < _positions.size(); ++i) {
    float position = _positions[i] - step;
    // At 1/60 s the step is 25, so a symbol at -90 reaches -115 and goes back up to 485. Adding
    // 600, six slots of 100, instead of setting a fixed top keeps the overshoot and so the even
    // spacing.
    if (position <= LowCoordinateReel) position += HighCoordinateReel;
    Place(i, position);
  }
}

void ReelSlots::Align(std::string_view symbol, std::mt19937& random) {
  spin = false;
  // The payline slot is left out because the drawn symbol takes it; five slots remain for five
  // symbols, so back() never meets an empty list.
  std::vector<float> others = {SixthCoordinateSlotInReel, FifthCoordinateSlotInReel, FourthCoordinateSlotInReel,
                               SecondCoordinateSlotInReel, FirstCoordinateSlotInReel};
  std::ranges::shuffle(others, random);
  const std::size_t drawn = IndexOf(symbol);
  for (std::size_t i = 0; i < _positions.size(); ++i) {
    if (i == drawn) {
      Place(i, ThirdCoordinateSlotInReel);
    } else {
      Place(i, others.back());
      others.pop_back();
    }
  }
}

float ReelSlots::PositionOf(std::string_view symbol) const { return _positions[IndexOf(symbol)]; }

void ReelSlots::Place(std::size_t symbol, float position) {
  _positions[symbol] = position;
  const float side = _cellHeight * kSymbolShare;
  // With cells 200 high, position 200 is 200 pixels from the payline; the sign is turned below
  // because screen y grows downwards.
  const float fromPayline = (position - ThirdCoordinateSlotInReel) * _cellHeight / 100;
  _symbols[symbol]->Place({0.5f, 0.5f}, {0, -fromPayline}, {side, side});
}
