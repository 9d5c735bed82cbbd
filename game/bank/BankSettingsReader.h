#pragma once
// Reads the bank's settings (Settings/BankSettings.json):
//
//   {"smallOfferDatas": [{"type": "Money", "icon": "Art/Bank/MoneyPack.svg"}, ...]}
//
// Each entry names a picture, no resource has two entries (the second would never be shown), and
// the banks the game opens, Money and Crystals, have theirs.

#include <filesystem>

#include "game/bank/BankSettings.h"

namespace BankSettingsReader {

// Throws engine::DataError naming the file and the field of anything missing or malformed.
BankSettings Read(const std::filesystem::path& file);

}  // namespace BankSettingsReader
