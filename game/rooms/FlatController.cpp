/*
 * Shows the flat's background and plays the change to a new one with two stacked pictures.
 * Previous holds the settled background; a ChangeHouseMessage starts a routine that loads the new
 * picture into Next, fades it in over Previous while the effect plays, then hands it down and
 * hides the upper layers again. Between changes only Previous is visible.
 */
#include "game/rooms/FlatController.h"

#include <utility>

#include "engine/anim/TrackEntry.h"
#include "game/characters/view/EffectSkeletons.h"

namespace {

engine::Image& AddLayer(engine::Node& root, const char* name, engine::Sprite sprite) {
  auto& layer = root.AddChild<engine::Image>(name, std::move(sprite));
  layer.Stretch();
  layer.raycastTarget = false;  // the room is looked at; the character takes the taps
  return layer;
}

}  // namespace

FlatController::FlatController(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(parent.AddChild("FlatController")),
      Previous(AddLayer(root, "Previous", engine::Sprite{"Art/Backgrounds/Main.svg"})),
      Next(AddLayer(root, "Next", {})),
      changeHouseEffect(root.AddChild<engine::SkeletonAnimation>(
          "changeHouseEffect", loop, EffectSkeleton(engine::Sprite{"Art/Effects/ChangeHouse.svg"}, ChangeHouseDuration))),
      animationName(EffectAnimationName),
      _bus(bus),
      _loop(loop) {
  // The next flat over the one it replaces, the change's effect over both.
  root.SetChildOrder({&Previous, &Next, &changeHouseEffect});
  root.Stretch();
  Next.enabled = false;
  changeHouseEffect.Stretch();
  changeHouseEffect.active = false;
}

void FlatController::Construct(NpcController& npcController) {
  npcId = npcController.GetCurrentCharacterId();
  // Subscribed before the early return below, so changes are followed even when there is no
  // current character. Without a character, or without a background for her, Previous keeps its
  // authored picture.
  _subscriptions += _bus.Subscribe<ChangeHouseMessage>(
      [this](const ChangeHouseMessage& m) { _change = _loop.Start(ChangeHouse(m.Sprite)); });
  if (npcId.empty()) return;
  if (const auto background = npcController.GetCharacterBackground(npcId)) Previous.sprite = *background;
}

engine::Routine FlatController::ChangeHouse(engine::Sprite sprite) {
  Next.sprite = std::move(sprite);
  Next.enabled = true;
  changeHouseEffect.active = true;
  // Not looped, because the routine waits further down for this entry to complete.
  const engine::TrackEntry change = changeHouseEffect.SetAnimation(1, animationName, false);
  // The new picture shows through as the effect plays.
  Next.color = Next.color.WithAlpha(0);
  // The fade takes its length from the effect's own entry, so the picture reaches full opacity as
  // the effect ends.
  _fadeIn = _loop.Play(
      engine::FadeTween(0, 1, change.Duration(), [this](float alpha) { Next.color = Next.color.WithAlpha(alpha); }));
  co_await engine::WaitForComplete(change);
  // Previous takes the picture before Next is hidden; in the other order the old background would
  // be uncovered.
  Previous.sprite = Next.sprite;
  Next.enabled = false;
  changeHouseEffect.active = false;
}
