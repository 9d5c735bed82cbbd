#pragma once
// One simulated player's day, as the simulator writes it: one CSV row.

#include <string>

namespace sim {

struct DayRecord {
  int player = 0;               // 0-based
  int day = 0;                  // 1-based game day
  bool played = false;          // the player came back that day
  // The wallet at the end of the day (after its last session; the night's energy shows the next day).
  int money = 0;
  int crystals = 0;
  int energy = 0;
  // That day's doings.
  int spins = 0;
  int giftsBought = 0;
  int moneySpent = 0;
  int crystalsSpent = 0;
  int moneyEarned = 0;          // from every source: wheel, daily reward, achievements, offers
  int crystalsEarned = 0;
  // Progress so far.
  int nodesReached = 0;         // dialogue nodes reached, all characters
  int photosUnlocked = 0;       // content items open (photos and videos), all characters
  bool firstCharacterFinished = false;  // every gift and content item of the first character
  std::string waitingFor{};     // what the player saves up for at the end of the day ("" when nothing)

  friend bool operator==(const DayRecord&, const DayRecord&) = default;
};

}  // namespace sim
