/*
 * Turns the bank's settings file into a BankSettings or fails on the first broken rule. Entries
 * are read and checked one by one, then the finished list is checked as a whole for repeats and
 * gaps.
 */
#include "game/bank/BankSettingsReader.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/core/SettingsObject.h"

namespace {

// A type added here makes its entry in the file mandatory.
constexpr ResourceType kBanks[] = {ResourceType::Money, ResourceType::Crystals};

SmallOfferData ReadSmallOfferData(const SettingsObject& from) {
  SmallOfferData data{.type = from.Get<ResourceType>("type"), .icon = from.Get<engine::Sprite>("icon")};
  if (data.icon.IsEmpty()) from.Fail("icon", "must name a picture");
  return data;
}

}  // namespace

BankSettings BankSettingsReader::Read(const std::filesystem::path& file) {
  return ReadSettingsFile(file, [](const SettingsObject& from) {
    BankSettings settings{.smallOfferDatas = from.GetArray("smallOfferDatas", ReadSmallOfferData)};
    const auto& datas = settings.smallOfferDatas;
    for (std::size_t i = 0; i < datas.size(); ++i) {
      // Entry i is compared with the entries before it, so the later of two is reported: Money,
      // Crystals, Money fails at smallOfferDatas[2].
      if (std::ranges::count(datas.begin(), datas.begin() + static_cast<std::ptrdiff_t>(i), datas[i].type,
                             &SmallOfferData::type) > 0) {
        from.Fail("smallOfferDatas[" + std::to_string(i) + "]", "a second entry for " + std::string(ToString(datas[i].type)));
      }
    }
    for (const ResourceType type : kBanks) {
      if (std::ranges::find(datas, type, &SmallOfferData::type) == datas.end()) {
        from.Fail("smallOfferDatas", "no entry for " + std::string(ToString(type)));
      }
    }
    return settings;
  });
}
