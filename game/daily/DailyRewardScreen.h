#pragma once
// The daily reward (DailyBonus): every day of the table as a panel, the regular days in a row
// container and the last day's big panel after them, built anew on every show. The current day's
// panel takes the claim while it is unlocked: the day's rewards go to the wallet, the panels move
// on and the countdown to the next day starts. A day unlocking while the screen is open
// (DailyRewardRequest) brightens its panel. The back button returns to the hub's character view.
//
//   DailyBonus
//     background                   dims and covers what lies beneath
//     panel
//       title
//       dailyRewardsContainer
//         dailyRewardsRow          Day_1 .. Day_<N-1> (DailyRewardOffer), three to a line in
//                                  portrait, six in landscape
//         Day_<N>                  the last day, bigger
//       localizeTimerText          "DailyBonus.Timer": the time to the next day, hidden while
//                                  a day is there to claim
//       dailyBackButton/label
//
// Landscape puts the countdown and the back button either side of the last day's panel.

#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/GameSettings.h"
#include "game/core/UserData.h"
#include "game/daily/DailyRewardController.h"
#include "game/daily/DailyRewardOffer.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class DailyRewardScreen : public BaseScreen {
 public:
  static constexpr const char* TimerKey = "DailyBonus.Timer";

  DailyRewardScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(const DailyRewardSettings& dailyRewardSettings, DailyRewardController& dailyRewardController,
                 UserData& userData, const GameSettings& gameSettings, AnalyticsController& analyticsController);

  // The panels of every day, in their states.
  void InitDailyRewards();
  // The claim of the day at `currentOfferIndex` (0-based), when it is the stored day and unlocked.
  void GetDailyRewards(int currentOfferIndex, const std::vector<DailyRewardData>& rewards);
  void UpdateStatesOffers();
  // The countdown to the next day, ticking every second; hidden while a day is there to claim.
  void ShowTimer();
  void UpdateTimer(engine::DateTime end);
  // "hh:mm:ss" in whole hours, so a full day reads 24:00:00.
  static std::string FormatTime(engine::TimeSpan time);

  engine::Image& background;
  engine::Image& panel;
  engine::Text& title;
  engine::Node& dailyRewardsContainer;
  engine::Text& timerText;
  ButtonScalable& dailyBackButton;
  std::vector<std::unique_ptr<DailyRewardOffer>> offersCollection;  // in day order

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void Layout();
  void PlaceBesideTheLastDay(float width, float daysBottom);
  void PlaceUnderTheDays(float daysWidth, float width, float daysBottom);
  void PlaceRegularDay(DailyRewardOffer& offer, int index, int regularDays) const;
  void OnBack();

  const DailyRewardSettings* _dailyRewardSettings = nullptr;
  DailyRewardController* _dailyRewardController = nullptr;
  UserData* _userData = nullptr;
  const GameSettings* _gameSettings = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  int _columns = 1;         // regular days to a line of the row container
  engine::Vec2 _rowSize{};  // the row container's size
  LocalizedText _title;
  LocalizedText localizeTimerText;
  LocalizedText _backLabel;
  engine::TimerHandle timerDisposable;
};
