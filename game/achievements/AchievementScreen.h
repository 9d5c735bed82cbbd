#pragma once
// The achievements (Achievement): every achievement in order with its progress and the rewards of
// its next level, the wallet's counters, and the collection of completed levels, whose rewards
// burst from the collect button into the counters. The rows are made again on every show and
// refreshed on every counted wallet change; the back button returns to the hub's character view.
// Portrait: one column of rows; landscape: two, the counters and the back button along the foot.
//
//   Achievement
//     background                 dims and covers what lies beneath
//     panel
//       title
//       resourcesPanel           dollarsText, crystalsText, energyText (each beside its icon)
//       rowsView//<name>         one row per achievement (AchievementView)
//       backButton/label
//     animationContainer         the bursts' pictures (ExplosionAchievementAnimation)

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementProgressShow.h"
#include "game/achievements/AchievementView.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/achievements/ExplosionAchievementAnimation.h"
#include "game/core/GameSettings.h"
#include "game/core/UserData.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class AchievementScreen : public BaseScreen {
 public:
  AchievementScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(AchievementsProvider& achievementsProvider, const GameSettings& gameSettings, UserData& userData);

  engine::Sprite moneySprite{"Art/Icons/Money.svg"};
  engine::Sprite crystalsSprite{"Art/Icons/Crystals.svg"};
  engine::Sprite energySprite{"Art/Icons/Energy.svg"};

  engine::Image& background;
  engine::Image& panel;
  engine::Text& title;
  engine::Image& resourcesPanel;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::ScrollView& rowsView;  // the rows go into its Content()
  ButtonScalable& backButton;
  engine::Node& animationContainer;

  AchievementProgressShow progressShow;
  ExplosionAchievementAnimation explosionAnimation;
  std::vector<std::unique_ptr<AchievementView>> views;  // as shown, in the provider's order

 protected:
  void OnShow() override;

 private:
  void ShowRows();
  void Layout();
  int Columns() const;

  AchievementsProvider* _achievementsProvider = nullptr;
  const GameSettings* _gameSettings = nullptr;
  UserData* _userData = nullptr;
  LocalizedText _title;
  LocalizedText _backLabel;
};
