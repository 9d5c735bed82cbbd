#pragma once
// Amounts as the reward views show them, short enough for a small label.

#include <string>

// Below 1,000 the number itself, then whole thousands ("1K" for 1999), then whole millions.
std::string ShortNumberText(int number);
