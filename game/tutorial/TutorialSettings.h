#pragma once
// The authored tutorial steps (content/Settings/TutorialSettings.json).

#include <vector>

#include "game/tutorial/TutorialData.h"

struct TutorialSettings {
  std::vector<TutorialData> tutorialDatas;

  // The first record of that step, or null.
  const TutorialData* GetTutorialData(TutorialType tutorialType) const;
};
