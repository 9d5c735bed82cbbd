#pragma once
// Bus messages of the tutorial.

#include "protocol/TutorialType.h"

// Starts a tutorial step.
struct TutorialStartMessage {
  TutorialType tutorialType = TutorialType::None;
};

// A tutorial step ended.
struct TutorialEndMessage {
  TutorialType tutorialType = TutorialType::None;
};
