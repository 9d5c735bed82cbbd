#pragma once
// The character-choice carousel: one figure per authored template (GameSettings' girlsPrefabs),
// the current one in the middle, those before it waiting at the left anchor and those after it at
// the right. Swipes and the choice screen's icons move it, half a second a move; each move tells the
// choice screen which character is in front (ChoiceGirlRequest), or that the position is locked
// (ChoiceBlockedGirlRequest). Only the first character can be chosen: every other figure shows
// locked. When the Greeting tutorial step ends it runs its show, from the third figure back to the
// first, and starts the ChooseGirl step.
//
//   girlsSelector
//     girlsContainer/girl_<i>/{activeState, closeState}
//     leftPosition, middlePosition, rightPosition

#include <memory>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/platform/SwipeDetector.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/Node.h"
#include "game/characters/NpcController.h"
#include "game/rooms/GirlView.h"
#include "game/core/GameSettings.h"

class GirlsSelector {
 public:
  static constexpr double MoveDuration = 0.5;
  static constexpr double TutorialStepPause = 1.0;  // between the figures of the Greeting show
  static constexpr int TutorialFirstIndex = 2;

  // Fills `parent` (the choice room); listens from now on.
  GirlsSelector(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  GirlsSelector(const GirlsSelector&) = delete;
  GirlsSelector& operator=(const GirlsSelector&) = delete;

  // The swipes count only while the selector is on screen.
  void Construct(NpcController& npcController, GameSettings& gameSettings, engine::SwipeDetector& swipes);

  // Makes the figures afresh with the first one in the middle, and names it.
  void ShowGirls();
  void Show() { ShowGirls(); }
  // Left brings in the previous figure, Right the next; bounded by the figures, ignored while moving.
  void OnSwipe(engine::SwipeDirection swipe);
  // An index outside the figures or the current one does nothing.
  void MoveToCharacter(int index);
  void MoveCloseCharacter(int index);
  void SetCurrentGirlIndex(int value) { currentHeroIndex = value; }

  // While any figure is still sliding.
  bool IsMoving() const;

  engine::Node& root;
  engine::Node& girlsContainer;
  engine::Node& leftPosition;
  engine::Node& middlePosition;
  engine::Node& rightPosition;
  int currentHeroIndex = 0;
  std::vector<std::unique_ptr<GirlView>> girls;

 private:
  // Slides `current` to `target` and `next` to the middle, together.
  void SmoothMove(GirlView& current, const engine::Node& target, GirlView& next);
  engine::Routine Slide(GirlView& girl, const engine::Node& target);
  // Brings figure `index` to the middle and makes it current; false when it does nothing.
  bool MoveTo(int index);
  void Place(GirlView& girl, const engine::Node& anchor);
  // The character at `index` of the character list, or a locked position when there is none.
  void PublishChoice(int index);
  engine::Routine GreetingShow();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  NpcController* _npcController = nullptr;
  GameSettings* _gameSettings = nullptr;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _greetingShow;
};
