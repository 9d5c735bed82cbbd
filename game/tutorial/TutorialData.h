#pragma once
// One authored tutorial step: its hint, where the bubble and the highlighted window go, what it
// marks as done and which step follows.

#include <string>
#include <vector>

#include "engine/time/Vec2.h"
#include "protocol/TutorialType.h"

struct TutorialData {
  TutorialType tutorialType = TutorialType::None;
  std::string tutorialKey;                             // localization key of the hint
  engine::Vec2 dialaogueWindowPosition{};              // the bubble's anchored position
  engine::Vec2 maskWindowPosition{};                   // the window's position when neither key is set
  engine::Vec2 maskSize{};                             // the window's size
  TutorialType nextTutorialType = TutorialType::None;  // started after this one; None: nothing
  std::vector<TutorialType> completeTutorials;         // marked done when this step ends
  std::string parentKey;                               // a transform registered in TransformsRegistry
  std::string childKey;                                // the name of a descendant of that transform
  bool isDialogueWindowActive = false;
  bool isMaskActive = false;
  bool isBackgroundActive = false;
};
