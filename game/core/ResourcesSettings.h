#pragma once
// Authored starting amounts of a new player's wallet.

struct ResourcesSettings {
  int Dollars = 0;   // Money
  int Energy = 0;
  int Crystals = 0;
};
