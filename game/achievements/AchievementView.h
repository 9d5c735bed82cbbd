#pragma once
// One achievement's row on the achievement screen, in one of three looks:
//   Default          in progress: the points toward the current level and that level's rewards,
//                    the collect button greyed and not clickable
//   ReadyToReceive   a completed level waits: its rewards, a full bar, the collect button lit
//   Done             a finite achievement finished and collected: the done marker alone
// Collecting bursts each reward from the collect button to its counter, hands the level's
// rewards to the wallet and shows the row again.
//
//   <achievement name>
//     icon, titleText, descriptionText
//     progressBar                  Fill (shown above 0), progressText "{points}/{needed}"
//     rewardsContainer             AchievementReward_0, _1, ...
//     collectButton                background (the lit or greyed picture), label
//     doneMarker

#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementLogicBase.h"
#include "game/achievements/AchievementReward.h"
#include "game/core/GameSettings.h"
#include "game/core/UserData.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class AchievementView {
 public:
  enum class State { None = 0, Default = 1, ReadyToReceive = 2, Done = 3 };

  static constexpr float Height = 240;

  // The row under `parent`, named `name`; the holder places it.
  AchievementView(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  AchievementView(const AchievementView&) = delete;
  AchievementView& operator=(const AchievementView&) = delete;

  void Initialize(AchievementLogicBase& achievement, const GameSettings& gameSettings, UserData& userData);
  void UpdateView();
  // None leaves the row as it is.
  void SetState(State state);
  State GetState() const { return _state; }

  engine::Sprite activeButtonSprite{"Art/Achievements/CollectActive.svg"};
  engine::Sprite inactiveButtonSprite{"Art/Achievements/CollectInactive.svg"};

  engine::Image& row;
  engine::Image& icon;
  engine::Text& titleText;
  engine::Text& descriptionText;
  engine::Slider& progressBar;
  engine::Text& progressText;
  engine::Node& rewardsContainer;
  ButtonScalable& collectButton;
  engine::Image& doneMarker;
  std::vector<std::unique_ptr<AchievementReward>> rewards;

 private:
  void ShowRewards(const AchievementLevel& level);
  void ShowProgress(int value, int maximum);
  void Collect();

  engine::Bus& _bus;
  AchievementLogicBase* _achievement = nullptr;
  const GameSettings* _gameSettings = nullptr;
  UserData* _userData = nullptr;
  LocalizedText _title;
  LocalizedText _description;
  LocalizedText _collectLabel;
  State _state = State::None;
  engine::Subscription _collect;
};
