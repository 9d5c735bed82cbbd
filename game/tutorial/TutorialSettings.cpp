/*
 * Finds a step's record by linear search; the returned pointer lasts until tutorialDatas is
 * changed.
 */
#include "game/tutorial/TutorialSettings.h"

#include <algorithm>

const TutorialData* TutorialSettings::GetTutorialData(TutorialType tutorialType) const {
  const auto found = std::ranges::find(tutorialDatas, tutorialType, &TutorialData::tutorialType);
  return found == tutorialDatas.end() ? nullptr : &*found;
}
