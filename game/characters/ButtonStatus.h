#pragma once
// Stored status of an upgrade item (an absent entry reads NotBought).

enum class ButtonStatus {
  NotBought = 0,
  Bought = 1,
};
