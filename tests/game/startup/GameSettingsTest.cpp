/*
 * Checks how GameSettings looks up a resource's icon: the first entry for the type wins, and a
 * type without an entry raises a DataError.
 */
#include "game/core/GameSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/DataError.h"

namespace {

GameSettings WithIcons() {
  GameSettings settings;
  // Money appears twice with different paths, so a lookup that took the last match would return
  // MoneyAgain.svg. Jackpot is left out for the error case.
  settings.resourcesRewardData = {
      {ResourceType::Money, engine::Sprite{"Art/Icons/Money.svg"}},
      {ResourceType::Crystals, engine::Sprite{"Art/Icons/Crystals.svg"}},
      {ResourceType::Money, engine::Sprite{"Art/Icons/MoneyAgain.svg"}},
  };
  return settings;
}

TEST(GameSettingsTest, GetResourceSpriteTakesTheFirstMatchingEntry) {
  const GameSettings settings = WithIcons();
  EXPECT_EQ(settings.GetResourceSprite(ResourceType::Money).path, "Art/Icons/Money.svg");
  EXPECT_EQ(settings.GetResourceSprite(ResourceType::Crystals).path, "Art/Icons/Crystals.svg");
}

// The message has to name both the list and the resource, so that the gap can be found in the
// settings.
TEST(GameSettingsTest, GetResourceSpriteOfATypeWithoutEntryIsAConfigurationError) {
  const GameSettings settings = WithIcons();
  try {
    settings.GetResourceSprite(ResourceType::Jackpot);
    FAIL() << "expected a configuration error";
  } catch (const engine::DataError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("resourcesRewardData"));
    EXPECT_THAT(error.what(), testing::HasSubstr("Jackpot"));
  }
}

}  // namespace
