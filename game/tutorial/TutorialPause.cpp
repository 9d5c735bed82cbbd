/*
 * Holds the coroutine behind a delayed tutorial start: it blocks input, waits, unblocks and
 * publishes the start message on the bus.
 */
#include "game/tutorial/TutorialPause.h"

#include "game/tutorial/TutorialMessages.h"

namespace {

// The bus and the overlay are held by reference across the wait, so both must outlive the routine.
engine::Routine Pause(engine::Bus& bus, engine::Node& blockScreen, TutorialType tutorialType) {
  blockScreen.active = true;
  co_await engine::WaitSeconds(TutorialStartDelay);
  blockScreen.active = false;
  const TutorialStartMessage start{.tutorialType = tutorialType};
  bus.Publish(start);
}

}  // namespace

engine::RoutineHandle StartTutorialAfterPause(engine::FrameLoop& loop, engine::Bus& bus,
                                              const TutorialProvider& tutorialProvider, engine::Node& blockScreen,
                                              TutorialType tutorialType) {
  if (tutorialProvider.IsTutorialShown(tutorialType)) return {};
  return loop.Start(Pause(bus, blockScreen, tutorialType));
}
