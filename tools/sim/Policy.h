#pragma once
// How a simulated player plays: when it comes back and what it does in a session. Read from a
// small JSON file (tools/sim/PolicyReader.h); every field has a default, so "{}" is a keen player.

namespace sim {

struct Policy {
  double returnChance = 1.0;        // chance, each day, that the player comes back at all
  int sessionsPerDay = 3;           // sessions on a day it comes back, spread over the waking hours
  double sessionMinutes = 10;       // game time one session lasts at most
  bool spin = true;                 // false: never touches the wheel
  int spinUntilEnergyBelow = 1;     // spins while energy is at least this (and covers the bet)
  int bet = 1;                      // the wheel bet it plays
  bool buyCheapestGift = true;      // buys the cheapest affordable gift (upgrade) whenever it can
  bool buyPhotos = true;            // buys the photos and videos the dialogue unlocks, when affordable
  bool claimDailyReward = true;
  bool collectAchievements = true;
  bool claimOffers = true;          // claims an offer that opens, when it is free or affordable

  bool operator==(const Policy&) const = default;
};

}  // namespace sim
