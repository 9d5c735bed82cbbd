#pragma once
// The pause a screen takes before the tutorial step it starts itself when shown (the upgrades,
// gallery and wheel screens): while the step is not done, the screen's blocking overlay takes
// every tap for half a second, then goes, and the step starts.
//
//   _time += StartTutorialAfterPause(_loop, _bus, *_tutorialProvider, blockScreen, TutorialType::UpgradeScreen);

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/Node.h"
#include "game/tutorial/TutorialProvider.h"
#include "protocol/TutorialType.h"

inline constexpr double TutorialStartDelay = 0.5;  // the screen settles before the step starts

// An empty handle when the step is done already. Dropping the handle calls the step off; the
// overlay is then the screen's to hide.
engine::RoutineHandle StartTutorialAfterPause(engine::FrameLoop& loop, engine::Bus& bus,
                                              const TutorialProvider& tutorialProvider, engine::Node& blockScreen,
                                              TutorialType tutorialType);
