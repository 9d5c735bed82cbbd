/*
 * Turns each RouletteRewardMessage into a timed show made of coroutines and tweens.
 * OnPlayAnimation picks the counter and the pictures, packs what the flight needs into a Prize,
 * and starts DefaultRoutine or JackpotRoutine next to a looping backdrop clip; a prize without a
 * counter goes to EndUnshown. The icon's landing clears the stage and publishes the end. Scale
 * tweens of the icon, the amount and the counters are kept in _scales, one for each node, and
 * flying copies are reused through objectPool. Construct has to run first, since it supplies the
 * settings and subscribes to the message.
 */
#include "game/wheel/SequenceRouletteRewardAnimation.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "game/screens/Style.h"

namespace {

// The stage, around the icon a little above the middle.
constexpr float kIconY = -120;
constexpr engine::Vec2 kIconSize{340, 340};
constexpr engine::Vec2 kRaysSize{1040, 1040};
constexpr engine::Vec2 kFxSize{620, 620};
constexpr engine::Vec2 kCopySize{150, 150};
constexpr float kCountGap = 330;  // from the icon's centre down to the amount's, below the effect ring
constexpr float kCountFont = 112;

// The parts of the sequences the tuning fields leave alone.
constexpr double kPopInDelay = 0.2;
// An ordinary prize pops in at 0.2 s, sparks at 0.2 + 0.8 = 1.0 s and starts flying at 1.5 s. The
// pop-in is over at 1.2 s, so a longer one must stay below 1.3 s or it will still be scaling the
// icon when the flight begins.
constexpr double kPopInDuration = 1.0;
constexpr double kBeforeSparks = 0.8;
constexpr double kBeforeFlight = 0.5;
constexpr double kJackpotBurst = 2.0;
constexpr double kJackpotFlight = 0.5;
constexpr float kIconPulse = 1.25f;
constexpr float kTargetPulse = 1.1f;
constexpr double kTargetPulseDuration = 1.0;

engine::Vec2 WorldCentre(const engine::Node& node) {
  const engine::Rect rect = node.WorldRect();
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// Moves the node so that its centre lies at `point` on the canvas, whatever its parents' scales.
void MoveCentreTo(engine::Node& node, engine::Vec2 point) {
  const float scale = node.Parent() ? node.Parent()->WorldScale() : 1;
  if (scale <= 0) return;  // a parent scaled to nothing shows nothing to move
  // anchoredPosition counts in the parent's units, so a canvas distance is divided by the parent's
  // scale: under a parent at 0.5, moving 30 on the canvas takes 60 here. Adding the difference,
  // not setting a position, makes the result independent of the node's anchors and pivot.
  node.anchoredPosition = node.anchoredPosition + (point - WorldCentre(node)) * (1 / scale);
}

// Creates a part placed relative to the middle of the parent and hidden; the clips and the scale
// animations switch it on when its moment comes.
template <class T = engine::Image>
T& AddStagePart(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
  auto& part = parent.AddChild<T>(std::move(name));
  part.Place({0.5f, 0.5f}, position, size);
  part.active = false;
  return part;
}

engine::Image& AddPicture(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
  auto& picture = AddStagePart(parent, std::move(name), position, size);
  picture.raycastTarget = false;  // the wheel's buttons stay pressable under the presentation
  return picture;
}

// Bursts around the icon; they draw nothing, and play when told.
engine::ParticleEffect& AddParticles(engine::Node& parent, std::string name, engine::Vec2 size) {
  auto& particles = parent.AddChild<engine::ParticleEffect>(std::move(name));
  particles.Place({0.5f, 0.5f}, {0, kIconY}, size);
  return particles;
}

// Landings with nothing to run carry an empty function, and calling one of those directly would
// throw std::bad_function_call.
void Invoke(const std::function<void()>& action) {
  if (action) action();
}

// The picture, or nothing: an image without one would draw a plain rectangle.
void SetPicture(engine::Image& image, engine::Sprite sprite) {
  // Has to be read before the next line moves the sprite away.
  image.enabled = !sprite.IsEmpty();
  image.sprite = std::move(sprite);
}

}  // namespace

// Members are initialised in the order the class declares them, so root exists before the parts
// are added to it. That order is not the drawing order, which SetChildOrder sets afterwards. The
// targets are kept as references, so the counters must outlive this object.
SequenceRouletteRewardAnimation::SequenceRouletteRewardAnimation(engine::Node& parent, engine::Bus& bus,
                                                                 engine::FrameLoop& loop, Targets targets)
    : root(parent.AddChild("SequenceRouletteRewardAnimation")),
      anim(loop),
      rewardImage(AddPicture(root, "rewardImage", {0, kIconY}, kIconSize)),
      rewardCountText(AddStagePart<engine::Text>(root, "rewardCountText", {0, kIconY + kCountGap}, {900, 150})),
      container(root.AddChild("container")),
      dollarsTarget(targets.dollarsTarget),
      crystalsTarget(targets.crystalsTarget),
      energyTarget(targets.energyTarget),
      strawberryTarget(targets.strawberryTarget),
      animationBackground(root.AddChild<engine::Image>("animationBackground")),
      sparksParticles(AddParticles(root, "sparksParticles", kFxSize)),
      jackpotParticles(AddParticles(root, "jackpotParticles", kRaysSize)),
      rays(AddPicture(root, "rays", {0, kIconY}, kRaysSize)),
      fx(AddPicture(root, "fx", {0, kIconY}, kFxSize)),
      _bus(bus),
      _loop(loop) {
  // Bottom to top: the dim, the light behind the icon, the bursts, the icon and its amount, and the
  // copies flying over everything.
  root.SetChildOrder({&animationBackground, &rays, &fx, &sparksParticles, &jackpotParticles, &rewardImage,
                      &rewardCountText, &container});
  root.Stretch();
  container.Stretch();
  animationBackground.Stretch();
  animationBackground.color = style::Dim;
  animationBackground.raycastTarget = false;
  animationBackground.active = false;
  rewardCountText.fontSize = kCountFont;
  rewardCountText.bold = true;
  rewardCountText.color = style::Gold;
  rewardCountText.align = engine::TextAlign::Center;
  rewardPrefab.sizeDelta = kCopySize;
  rewardPrefab.raycastTarget = false;
  AddClips();
}

// Keeps only pointers to both settings, so they must outlive this object. They are stored before
// subscribing because OnPlayAnimation dereferences them unchecked. Call it once: a second call
// would add a second subscription, and each prize would be presented twice.
void SequenceRouletteRewardAnimation::Construct(const GameSettings& gameSettings,
                                                const AnimationSettings& animationSettings) {
  _gameSettings = &gameSettings;
  _animationSettings = &animationSettings;
  _subscriptions +=
      _bus.Subscribe<RouletteRewardMessage>([this](const RouletteRewardMessage& m) { OnPlayAnimation(m); });
}

std::vector<engine::Vec2> SequenceRouletteRewardAnimation::CreateArcPath(engine::Vec2 start, engine::Vec2 end,
                                                                         FlyDirection direction, int segments,
                                                                         float heightFactor) const {
  const engine::Vec2 distance = end - start;
  const float length = distance.Length();
  // Two points that practically coincide give no direction; a zero vector avoids dividing by zero
  // and flattens the arc.
  const engine::Vec2 along = length > 0.00001f ? distance * (1 / length) : engine::Vec2{};
  const Direction reference = direction == FlyDirection::Right ? rightDirection : leftDirection;
  // The cross product of the flight's direction (in the canvas, z = 0) and the reference; its z
  // part would leave the canvas and has nowhere to go.
  const engine::Vec2 across{along.y * reference.z, -along.x * reference.z};
  // For a flight straight up, along is (0, -1): leftDirection with z = 1 gives across (-1, 0), to
  // the left, and rightDirection gives (1, 0). With a distance of 400 and a factor of 0.5 the arc
  // stands 200 off the straight line at its middle.
  const engine::Vec2 peak = across * (length * heightFactor);
  std::vector<engine::Vec2> path{start};
  for (int i = 1; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    // The factor 4t(1 - t) is 0 at both ends and 1 halfway, with 0.75 at t = 0.25, so the points
    // follow a parabola over the straight line.
    path.push_back(start + distance * t + peak * (4 * t * (1 - t)));
  }
  path.push_back(end);
  return path;
}

void SequenceRouletteRewardAnimation::OnPlayAnimation(const RouletteRewardMessage& message) {
  anim.Stop();
  struct Route {
    engine::Node* target;
    FlyDirection direction;
  };
  // Evaluated on the spot. An empty result means that the type has no counter to fly to; a jackpot
  // shares the money counter.
  const auto route = [&]() -> std::optional<Route> {
    switch (message.resourceType) {
      case ResourceType::Money:
      case ResourceType::Jackpot:
        return Route{&dollarsTarget, FlyDirection::Left};
      case ResourceType::Energy:
        return Route{&energyTarget, FlyDirection::Left};
      case ResourceType::Crystals:
        return Route{&crystalsTarget, FlyDirection::Right};
      case ResourceType::EventValue:
        return Route{&strawberryTarget, FlyDirection::Left};
      default:
        return std::nullopt;
    }
  }();
  if (!route) {
    _time += _loop.Start(EndUnshown(message.action));
    return;
  }

  const ResourceType type = message.resourceType;
  // The routine goes on after this handler has returned, so the prize carries its own copy of the
  // action and no reference to the message.
  Prize prize{_gameSettings->GetResourceSprite(type), message.rewardCount, message.action, *route->target,
              route->direction};
  rewardCountText.text = "+" + std::to_string(message.rewardCount);
  rewardImage.sprite = prize.icon;
  SetPicture(rays, _animationSettings->GetRaysSprite(type));
  SetPicture(fx, _animationSettings->GetFXSprite(type));
  if (type == ResourceType::Jackpot) {
    _time += _loop.Start(JackpotRoutine(std::move(prize)));
    AnimateScale(rewardCountText);
    anim.Play(JackpotClip);
  } else {
    _time += _loop.Start(DefaultRoutine(std::move(prize)));
    anim.Play(RewardClip);
  }
}

// Takes the prize by value so that the coroutine's own frame keeps it through the waits; a
// reference would dangle once OnPlayAnimation returns.
engine::Routine SequenceRouletteRewardAnimation::DefaultRoutine(Prize prize) {
  co_await engine::WaitSeconds(kPopInDelay);
  AnimateScale(rewardImage);
  AnimateScale(rewardCountText);
  co_await engine::WaitSeconds(kBeforeSparks);
  sparksParticles.Play();
  co_await engine::WaitSeconds(kBeforeFlight);
  co_await Flight(std::move(prize));
}

engine::Routine SequenceRouletteRewardAnimation::Flight(Prize prize) {
  // A prize of 3 sends 3 copies and one of 250 sends 10. A count of 1 or less sends none, and the
  // icon flies alone.
  const int copies = std::min(prize.count, rewardResourcesCount);
  // Remembered before the flight, which moves the icon by changing this very position; ClearStage
  // puts it back.
  const engine::Vec2 iconHome = rewardImage.anchoredPosition;
  const std::vector<engine::Vec2> path = CreateArcPath(WorldCentre(rewardImage), WorldCentre(prize.target),
                                                       prize.direction, segments, arcHeightFactor);
  if (copies > 1) {
    std::vector<engine::Image*> flying;
    for (int i = 0; i < copies; ++i) {
      engine::Image& copy = GetPooledObject();
      // A pooled copy still lies where it last landed, so it is moved to the start while waiting;
      // otherwise it could flash at a counter when switched on.
      MoveCentreTo(copy, path.front());
      copy.sprite = prize.icon;
      copy.active = false;
      flying.push_back(&copy);
    }
    for (int i = 0; i < copies; ++i) {
      engine::Image& copy = *flying[static_cast<std::size_t>(i)];
      copy.active = true;
      // The pulse takes 0.125 s up and 0.125 s down with the default delay, so it is finished just
      // as the next copy leaves.
      AnimateRewardScale(rewardImage, delayBetweenAnimations * 0.5f, kIconPulse);
      // Only the first copy carries the action, so the prize is paid once however many copies fly.
      const std::function<void()> onLanding = i == 0 ? prize.action : nullptr;
      // The last copies land after this coroutine has ended, so the callback must not touch
      // `prize` or `flying`. It captures the nodes themselves, which live in the tree, and a copy
      // of the action.
      _time += _loop.Play(FlyAlong(copy, path, moveDuration)
                              .OnComplete([this, &copy, first = i == 0, onLanding, &target = prize.target] {
                                if (first) {
                                  // The counter starts rolling now, while the other copies still fly.
                                  Invoke(onLanding);
                                  AnimateRewardScale(target, kTargetPulseDuration, kTargetPulse);
                                }
                                ReturnToPool(copy);
                              }));
      // With ten copies and the default timings, the first lands after 1 s, about when the fifth
      // leaves, and the icon follows after 2.5 s.
      co_await engine::WaitSeconds(delayBetweenAnimations);
    }
    co_await engine::NextFrame();
  }
  // The counter's pulse lasts 2 s from the first landing, so with ten copies it is still running
  // here. It is killed before the scale is set, or its next step would overwrite the 1.
  StopScale(prize.target);
  prize.target.scale = 1;
  // With no copy flown, the icon's own landing is what the action waits for.
  const std::function<void()> onLanding = copies > 1 ? nullptr : prize.action;
  // The icon leaves at least one delay after the last copy and flies just as long, so the copies
  // are back in the pool when it lands. The stage is cleared before End, because a prize started
  // from inside End would otherwise have its own parts hidden.
  _time += _loop.Play(FlyAlong(rewardImage, path, moveDuration).OnComplete([this, iconHome, onLanding] {
    Invoke(onLanding);
    ClearStage(iconHome);
    End();
  }));
}

// With the default delay the icon takes off at 0.2 + 0.8 + 2.0 + 0.25 = 3.25 s and lands half a
// second later. No copies are used, so the icon's landing is the only place where the action runs.
engine::Routine SequenceRouletteRewardAnimation::JackpotRoutine(Prize prize) {
  co_await engine::WaitSeconds(kPopInDelay);
  AnimateRewardImage(rewardImage);
  AnimateScale(rewardCountText);
  co_await engine::WaitSeconds(kBeforeSparks);
  sparksParticles.Play();
  jackpotParticles.Play();
  co_await engine::WaitSeconds(kJackpotBurst);
  const engine::Vec2 start = WorldCentre(rewardImage);
  const engine::Vec2 iconHome = rewardImage.anchoredPosition;
  rewardImage.sprite = _gameSettings->GetResourceSprite(ResourceType::Jackpot);
  // The icon's pulse loops without end, so it has to be stopped explicitly before the flight.
  StopScale(rewardImage);
  engine::Sequence settle;
  // Brings the counter back to 1 from whatever scale it has now. Going through PlayScale also ends
  // a pulse left over from an earlier prize, which would otherwise write to the same scale.
  settle.Append(engine::ScaleTween(prize.target.scale, 1, 1.0, [&target = prize.target](float s) { target.scale = s; })
                    .SetEase(engine::Ease::OutBack));
  PlayScale(prize.target, std::move(settle), 1);
  co_await engine::WaitSeconds(delayBetweenAnimations);
  const std::vector<engine::Vec2> path =
      CreateArcPath(start, WorldCentre(prize.target), prize.direction, segments, arcHeightFactor);
  // The end comes after the action, so whatever the end starts sees the jackpot already paid.
  _time += _loop.Play(FlyAlong(rewardImage, path, kJackpotFlight).OnComplete([this, iconHome, action = prize.action] {
    ClearStage(iconHome);
    // ClearStage stops only the sparks, which both sequences use; this effect belongs to the
    // jackpot alone.
    jackpotParticles.Stop();
    Invoke(action);
    End();
  }));
}

// Nothing to show: the prize still counts, and the wheel moves on.
engine::Routine SequenceRouletteRewardAnimation::EndUnshown(std::function<void()> action) {
  // Keeps the end from being published while the RouletteRewardMessage that caused it is still
  // being handled.
  co_await engine::NextFrame();
  Invoke(action);
  End();
}

void SequenceRouletteRewardAnimation::ClearStage(engine::Vec2 iconHome) {
  // The backdrop's turns repeat forever, so the clip never finishes by itself.
  anim.Stop();
  for (engine::Node* part : std::initializer_list<engine::Node*>{&rewardCountText, &rewardImage, &rays, &fx,
                                                                  &animationBackground}) {
    part->active = false;
  }
  sparksParticles.Stop();
  // Without this the next flight would start from the counter, since its path begins wherever the
  // icon stands.
  rewardImage.anchoredPosition = iconHome;
}

// Always last: the wheel may present its next prize from inside this publish.
void SequenceRouletteRewardAnimation::End() { _bus.Publish(EndedRouletteAnimationRewardMessage{}); }

void SequenceRouletteRewardAnimation::AddClips() {
  // The dim and the light come up behind the icon, the rays turning slowly for as long as the
  // presentation lasts; a jackpot's light is bigger and turns faster.
  const auto clip = [this](float raysScale, double raysTurn, float dimAlpha) {
    return [this, raysScale, raysTurn, dimAlpha] {
      for (engine::Node* part : std::initializer_list<engine::Node*>{&animationBackground, &rays, &fx}) {
        part->active = true;
        // Set at once because the fades of the rays and the effect start only after 0.1 s and 0.2
        // s; until then they would show with the alpha of the previous prize.
        part->alpha = 0;
      }
      engine::Sequence backdrop;
      // Everything joined here runs side by side. The fades and scales are done after 1.1 s at the
      // latest, while the effect keeps turning against the rays at half their speed: one turn in
      // 32 s against 16 s for an ordinary prize, 14 s against 7 s for a jackpot.
      backdrop.Append(engine::FadeTween(0, dimAlpha, 0.3, [this](float a) { animationBackground.alpha = a; }))
          .Join(engine::FadeTween(0, 1, 0.5, [this](float a) { rays.alpha = a; }).SetDelay(0.1))
          .Join(engine::ScaleTween(0.4f, raysScale, 0.8, [this](float s) { rays.scale = s; })
                    .SetEase(engine::Ease::OutBack))
          .Join(engine::Tween(0.f, 360.f, raysTurn, [this](float r) { rays.rotation = r; }).SetLoops(-1))
          .Join(engine::FadeTween(0, 1, 0.4, [this](float a) { fx.alpha = a; }).SetDelay(0.2))
          .Join(engine::ScaleTween(0.5f, raysScale, 0.9, [this](float s) { fx.scale = s; })
                    .SetDelay(0.2)
                    .SetEase(engine::Ease::OutBack))
          .Join(engine::Tween(0.f, -360.f, raysTurn * 2, [this](float r) { fx.rotation = r; }).SetLoops(-1));
      return backdrop;
    };
  };
  anim.AddClip(std::string(RewardClip), clip(1.0f, 16, 0.75f));
  anim.AddClip(std::string(JackpotClip), clip(1.2f, 7, 1.0f));
}

void SequenceRouletteRewardAnimation::AnimateScale(engine::Node& target) {
  target.active = true;
  // Zeroed here and not left to the tween, so the node cannot appear at full size before the
  // tween's first step.
  target.scale = 0;
  engine::Sequence grow;
  grow.Append(engine::ScaleTween(0, 1, kPopInDuration, [&target](float s) { target.scale = s; })
                  .SetEase(engine::Ease::OutBack));
  PlayScale(target, std::move(grow), 1);
}

void SequenceRouletteRewardAnimation::AnimateRewardScale(engine::Node& target, float duration, float scale) {
  // A pulse still running is cut short, and the next one starts from where that one rests: taking
  // its scale mid-pulse would make each pulse end a little bigger than the last.
  const auto running = _scales.find(&target);
  // Suppose a pulse from 1 to 1.25 is cut at 1.1. The stored rest of 1 makes the next one go 1.1,
  // 1.25, 1; taking 1.1 as the rest would send it to 1.375 and leave it at 1.1. With no tween
  // running, the current scale is the rest.
  const float rest =
      running != _scales.end() && running->second.tween.Active() ? running->second.restScale : target.scale;
  const auto setScale = [&target](float s) { target.scale = s; };
  engine::Sequence pulse;
  pulse.Append(engine::ScaleTween(target.scale, rest * scale, duration, setScale).SetEase(engine::Ease::OutBack))
      .Append(engine::ScaleTween(rest * scale, rest, duration, setScale).SetEase(engine::Ease::InOutSine));
  PlayScale(target, std::move(pulse), rest);
}

void SequenceRouletteRewardAnimation::AnimateRewardImage(engine::Node& target) {
  target.active = true;
  const auto setScale = [&target](float s) { target.scale = s; };
  engine::Sequence pulse;
  // After the quick growth to 1.25 the scale swings between 1.25 and 1, one second each way, until
  // StopScale or another scale animation ends it.
  pulse.Append(engine::ScaleTween(target.scale, kIconPulse, 0.25, setScale).SetEase(engine::Ease::OutBack))
      .Append(engine::ScaleTween(kIconPulse, 1, 1.0, setScale)
                  .SetEase(engine::Ease::InOutSine)
                  .SetLoops(-1, engine::LoopType::Yoyo));
  PlayScale(target, std::move(pulse), kIconPulse);
}

// Scale animations of the icon, the amount and the counters all pass through here, so two tweens
// never fight over one node's scale. restScale must be the size the node should return to if the
// sequence is cut short, since AnimateRewardScale relies on it.
void SequenceRouletteRewardAnimation::PlayScale(engine::Node& target, engine::Sequence sequence, float restScale) {
  ScaleAnimation& animation = _scales[&target];
  animation.tween = _loop.Play(std::move(sequence));  // ends the one it had
  animation.restScale = restScale;
}

void SequenceRouletteRewardAnimation::StopScale(engine::Node& target) {
  // The entry stays, but its tween is no longer active, so the next AnimateRewardScale takes the
  // node's current scale as its rest. A caller that stops a pulse midway should therefore set the
  // scale, as Flight does.
  if (const auto found = _scales.find(&target); found != _scales.end()) found->second.tween.Kill();
}

engine::Tween SequenceRouletteRewardAnimation::FlyAlong(engine::Node& node, std::vector<engine::Vec2> path,
                                                        double duration) {
  // Points are in canvas coordinates, so the same path serves the icon and the copies although
  // their parents differ. The node is held by reference and must outlive the tween.
  return engine::Tween::Path(std::move(path), duration, [&node](engine::Vec2 point) { MoveCentreTo(node, point); })
      .SetEase(engine::Ease::InOutSine);
}

// Gives the copy that has been idle longest, or makes a new one when none is idle. A reused copy
// is hidden and keeps its last position and picture, so the caller has to set position, sprite and
// active.
engine::Image& SequenceRouletteRewardAnimation::GetPooledObject() {
  if (!objectPool.empty()) {
    engine::Image& pooled = *objectPool.front();
    objectPool.pop_front();
    return pooled;
  }
  auto& copy = container.AddChild<engine::Image>("rewardCopy_" + std::to_string(_copiesMade++));
  // The look is copied only when a node is made; later changes to rewardPrefab do not reach copies
  // that already exist.
  copy.anchorMin = rewardPrefab.anchorMin;
  copy.anchorMax = rewardPrefab.anchorMax;
  copy.pivot = rewardPrefab.pivot;
  copy.sizeDelta = rewardPrefab.sizeDelta;
  copy.color = rewardPrefab.color;
  copy.raycastTarget = rewardPrefab.raycastTarget;
  return copy;
}

// The pool holds bare pointers, while the node itself stays a child of container. Return each copy
// once per flight: a node queued twice would be handed to two flights at the same time.
void SequenceRouletteRewardAnimation::ReturnToPool(engine::Image& image) {
  image.active = false;
  objectPool.push_back(&image);
}
