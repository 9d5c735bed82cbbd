#pragma once
// One reel of the slot machine: six symbol pictures, one of each, on a strip that runs down while
// the reel spins and wraps round, and that stops with the drawn symbol on the payline.
//
// Positions are in strip units, up positive: the payline is at 100, the rows above and below it at
// 200 and 0, and a symbol at -100 or below has left the window and goes back up by 600. On screen
// a unit is `cellHeight` / 100 pixels, the payline across the middle of the window.
//
//   ReelSlots reel(window, 200);       // the window clips the strip
//   reel.spin = true;  ... each frame: reel.Update(loop.DeltaTime());
//   reel.Align("Jackpot", random);     // stops it on Jackpot, the others shuffled round it

#include <array>
#include <random>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

class ReelSlots {
 public:
  static constexpr float LowCoordinateReel = -100;
  static constexpr float HighCoordinateReel = 600;  // how far a symbol goes back up
  static constexpr float TheTorsionSpeedOfThePost = 1500;  // strip units per second
  static constexpr float FirstCoordinateSlotInReel = -100;
  static constexpr float SecondCoordinateSlotInReel = 0;
  static constexpr float ThirdCoordinateSlotInReel = 100;
  static constexpr float FourthCoordinateSlotInReel = 200;
  static constexpr float FifthCoordinateSlotInReel = 300;
  static constexpr float SixthCoordinateSlotInReel = 400;

  // The symbols, named after themselves, as children of `window`, one to a slot in the symbols'
  // order from the bottom.
  ReelSlots(engine::Node& window, float cellHeight);

  bool spin = false;

  // Moves the strip down by the speed times `deltaTime` while it spins.
  void Update(double deltaTime);
  // Stops the reel: `symbol` on the payline, the other five on the other slots in random order.
  void Align(std::string_view symbol, std::mt19937& random);

  // Where the symbol is on the strip.
  float PositionOf(std::string_view symbol) const;
  engine::Node& Window() const { return _window; }

 private:
  void Place(std::size_t symbol, float position);

  engine::Node& _window;
  float _cellHeight;
  std::array<engine::Image*, 6> _symbols{};
  std::array<float, 6> _positions{};
};
