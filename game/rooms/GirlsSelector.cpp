/*
 * Runs the carousel: figures wait at a left or right anchor off screen, and the current one stands
 * at the middle anchor. Swipes, MoveGirlsRequest and the greeting show all end in SmoothMove,
 * which starts one slide for the figure leaving and one for the figure coming in. The current
 * index changes and the choice is announced as the slides start, not when they finish. Construct
 * has to come before ShowGirls, which reads the settings and characters it stores.
 */
#include "game/rooms/GirlsSelector.h"

#include <algorithm>
#include <string>

#include "engine/time/Clock.h"
#include "game/tutorial/TutorialMessages.h"

namespace {

constexpr float kFigureHeight = 0.66f;  // of the room's height
constexpr float kFigureAspect = 0.55f;  // width over height
constexpr float kFigureRaise = 0.05f;   // of the room's height, above its centre

engine::Node& AddAnchor(engine::Node& parent, const char* name, float x) {
  auto& anchor = parent.AddChild(name);
  anchor.Place({0.5f, 0.5f}, {x, 0}, {0, 0});
  return anchor;
}

}  // namespace

GirlsSelector::GirlsSelector(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(parent.AddChild("girlsSelector")),
      girlsContainer(root.AddChild("girlsContainer")),
      // Off screen by a whole room's width on either side.
      leftPosition(AddAnchor(root, "leftPosition", -parent.Size().x)),
      middlePosition(AddAnchor(root, "middlePosition", 0)),
      rightPosition(AddAnchor(root, "rightPosition", parent.Size().x)),
      _bus(bus),
      _loop(loop) {
  root.SetChildOrder({&girlsContainer, &leftPosition, &middlePosition, &rightPosition});
  root.Stretch();
  girlsContainer.Stretch();
  for (engine::Node* anchor : {&leftPosition, &middlePosition, &rightPosition}) {
    // Negative y is up: in a room 1000 high the anchors sit 50 above the centre. Figures copy an
    // anchor's whole position, so they take this height from it.
    anchor->anchoredPosition.y = -parent.Size().y * kFigureRaise;
  }
  _subscriptions += bus.Subscribe<MoveGirlsRequest>([this](const MoveGirlsRequest& request) {
    if (request.isBlocked) {
      MoveCloseCharacter(request.index);
    } else {
      MoveToCharacter(request.index);
    }
  });
  _subscriptions += bus.Subscribe<TutorialEndMessage>(
      [](const TutorialEndMessage& m) { return m.tutorialType == TutorialType::Greeting; },
      [this](const TutorialEndMessage&) { _greetingShow = _loop.Start(GreetingShow()); });
}

void GirlsSelector::Construct(NpcController& npcController, GameSettings& gameSettings, engine::SwipeDetector& swipes) {
  _npcController = &npcController;
  _gameSettings = &gameSettings;
  _subscriptions += swipes.onSwipe.Add([this](engine::SwipeDirection swipe) {
    // The subscription outlasts the time the carousel is on show, so swipes made while it is
    // hidden are dropped here.
    if (root.ActiveInHierarchy()) OnSwipe(swipe);
  });
}

void GirlsSelector::ShowGirls() {
  currentHeroIndex = 0;
  girls.clear();  // the views let go of their nodes before the nodes go
  girlsContainer.DestroyChildren();
  const engine::Vec2 room = root.Size();
  // A room 1000 high gives figures 660 high and 363 wide; the room's width plays no part.
  const engine::Vec2 size{room.y * kFigureHeight * kFigureAspect, room.y * kFigureHeight};
  const auto& templates = _gameSettings->GetGirlsPrefabsDatas();
  for (std::size_t i = 0; i < templates.size(); ++i) {
    auto& girl = *girls.emplace_back(
        std::make_unique<GirlView>(girlsContainer, "girl_" + std::to_string(i), templates[i], size));
    const int index = static_cast<int>(i);
    Place(girl, index < currentHeroIndex ? leftPosition : index == currentHeroIndex ? middlePosition : rightPosition);
    if (index == 0) {
      girl.ActiveCharacter();
    } else {
      girl.DisableCharacter();
    }
  }
  PublishChoice(currentHeroIndex);
}

void GirlsSelector::OnSwipe(engine::SwipeDirection swipe) {
  // Only swipes wait for the slides to finish. Icon requests and the greeting show go through
  // MoveTo, which may start a move mid-slide.
  if (IsMoving()) return;
  const int last = static_cast<int>(girls.size()) - 1;
  // A left swipe goes to the lower index, with the current figure leaving to the right; a right
  // swipe does the opposite. At either end of the row nothing moves and nothing is published.
  if (swipe == engine::SwipeDirection::Left && currentHeroIndex > 0) {
    SmoothMove(*girls[currentHeroIndex], rightPosition, *girls[currentHeroIndex - 1]);
    --currentHeroIndex;
    PublishChoice(currentHeroIndex);
  } else if (swipe == engine::SwipeDirection::Right && currentHeroIndex < last) {
    SmoothMove(*girls[currentHeroIndex], leftPosition, *girls[currentHeroIndex + 1]);
    ++currentHeroIndex;
    PublishChoice(currentHeroIndex);
  }
}

void GirlsSelector::MoveToCharacter(int index) {
  // A request for the figure already in front, or for an index outside the row, publishes nothing,
  // so the choose button stays as it was.
  if (MoveTo(index)) PublishChoice(index);
}

void GirlsSelector::MoveCloseCharacter(int index) {
  if (MoveTo(index)) _bus.Publish(ChoiceBlockedGirlRequest{});
}

bool GirlsSelector::MoveTo(int index) {
  if (index < 0 || index >= static_cast<int>(girls.size()) || index == currentHeroIndex) return false;
  GirlView& current = *girls[currentHeroIndex];
  // Going from 0 to 2 sends figure 0 left, going from 2 to 0 sends figure 2 right; the figures in
  // between are not moved.
  SmoothMove(current, index < currentHeroIndex ? rightPosition : leftPosition, *girls[index]);
  currentHeroIndex = index;
  return true;
}

bool GirlsSelector::IsMoving() const {
  return std::ranges::any_of(girls, [](const auto& girl) { return girl->movement.Active(); });
}

// Each figure has one slide at a time: a move that starts mid-way takes over the figures it moves,
// while a figure it leaves alone finishes its own slide.
void GirlsSelector::SmoothMove(GirlView& current, const engine::Node& target, GirlView& next) {
  current.movement = _loop.Start(Slide(current, target));
  next.movement = _loop.Start(Slide(next, middlePosition));
}

engine::Routine GirlsSelector::Slide(GirlView& girl, const engine::Node& target) {
  // Starts from where the figure is now rather than from an anchor, so a slide that takes over
  // another continues without a jump.
  const engine::Vec2 start = girl.root.anchoredPosition;
  // Elapsed time starts at 0, so the first pass leaves the figure in place. The tolerance avoids
  // an extra frame when the summed frame times fall just short of the duration.
  for (double elapsed = 0; elapsed < MoveDuration - engine::kTimeTolerance; elapsed += _loop.DeltaTime()) {
    const auto t = static_cast<float>(std::clamp(elapsed / MoveDuration, 0.0, 1.0));
    girl.root.anchoredPosition = start + (target.anchoredPosition - start) * t;
    co_await engine::NextFrame();
  }
  // The last t in the loop can be below 1, so the figure is set exactly on its anchor here.
  Place(girl, target);
}

void GirlsSelector::Place(GirlView& girl, const engine::Node& anchor) { girl.root.anchoredPosition = anchor.anchoredPosition; }

void GirlsSelector::PublishChoice(int index) {
  const auto& characters = _npcController->GetNpcSettings();
  // Figures come from the settings and characters from the controller, so a figure can have no
  // character: with three figures and one character, indexes 1 and 2 are announced as blocked.
  if (index < 0 || index >= static_cast<int>(characters.size())) {
    _bus.Publish(ChoiceBlockedGirlRequest{});
    return;
  }
  _bus.Publish(ChoiceGirlRequest{.currentIndex = index,
                                 .iconSprite = characters[static_cast<std::size_t>(index)].iconCharacter,
                                 .girlName = _npcController->GetLocalizeCharacterName(index)});
}

// The show runs back from the third figure (fewer figures: from the last) to the first.
engine::Routine GirlsSelector::GreetingShow() {
  // With two figures the show starts at index 1. With none, the result is -1 and only the closing
  // pause and message remain.
  const int first = std::min(TutorialFirstIndex, static_cast<int>(girls.size()) - 1);
  if (first >= 0) {
    SetCurrentGirlIndex(first);
    for (int i = 0; i <= first; ++i) {
      // A slide still running would overwrite the position set on the next line. Lower figures
      // wait on the left, since the show brings them in from that side.
      girls[i]->movement.Cancel();
      Place(*girls[i], i < first ? leftPosition : middlePosition);
    }
    _bus.Publish(TutorialChoiceGirlButton{first});
    PublishChoice(first);
    // Starting from index 2, the show pauses, moves to 1, pauses, then moves to 0. No icon is
    // tapped here, so each move also tells the strip which icon to highlight.
    for (int i = first - 1; i >= 0; --i) {
      co_await engine::WaitSeconds(TutorialStepPause);
      MoveToCharacter(i);
      _bus.Publish(TutorialChoiceGirlButton{i});
    }
  }
  co_await engine::WaitSeconds(TutorialStepPause);
  // Sent after one more pause, so that the last move has time to be seen before the next tutorial
  // begins.
  _bus.Publish(TutorialStartMessage{TutorialType::ChooseGirl});
}
