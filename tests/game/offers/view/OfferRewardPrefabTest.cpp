// The reward rows' amounts: whole thousands and millions, the rest dropped.
#include "game/offers/view/OfferRewardPrefab.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Checks amounts on both sides of each point where the text changes: 999 stays as it is and 1000
// becomes 1K, while 1999 still reads 1K and 999999 reads 999K, because the remainder is cut, not
// rounded.
TEST(OfferRewardPrefabTest, FormatNumberShowsWholeThousandsAndMillions) {
  for (const auto& [amount, text] : {std::pair{0, "0"},
                                     {999, "999"},
                                     {1000, "1K"},
                                     {1999, "1K"},
                                     {20000, "20K"},
                                     {999999, "999K"},
                                     {1000000, "1M"},
                                     {2500000, "2M"}}) {
    EXPECT_EQ(OfferRewardPrefab::FormatNumber(amount), text) << amount;
  }
}

}  // namespace
