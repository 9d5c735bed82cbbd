/*
 * Shows the character as a stack of shadow, figure, effects and tap area, and lets bus messages
 * drive it. Construct picks her skeleton and Start then dresses her, so they must run in that
 * order. Every change of clothes ends in SwitchSkin, either at once or halfway through the effect
 * played by SetSkinCo. Triggers set on the animator come back through OnTrigger as animations of
 * her skeleton.
 */
#include "game/characters/view/CharacterView.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "game/characters/view/EffectSkeletons.h"

namespace {

// Her figure stands on the room's floor, above the main screen's bottom row.
constexpr float kFigureHeight = 0.68f;  // of the room's height
constexpr float kFigureAspect = 0.55f;  // width over height
constexpr float kFloorMargin = 0.1f;    // of the room's height, below her feet
constexpr float kShadowHeight = 0.05f;  // of her height
constexpr float kGiftDownScale = 1.3f;  // the sparkles behind her reach past her outline

// Her own figure starts with empty data; Construct supplies the skeleton.
engine::SkeletonAnimation& AddFigure(engine::Node& parent, std::string name, engine::FrameLoop& loop,
                                     engine::SkeletonData data = {}) {
  auto& figure = parent.AddChild<engine::SkeletonAnimation>(std::move(name), loop, std::move(data));
  figure.pivot = {0.5f, 1};  // she bobs and sways about her feet
  figure.Stretch();
  return figure;
}

engine::SkeletonAnimation& AddEffect(engine::Node& parent, std::string name, engine::FrameLoop& loop,
                                     const char* art, double duration) {
  auto& effect = AddFigure(parent, std::move(name), loop, EffectSkeleton(engine::Sprite{art}, duration));
  // Effects scale about their centre, unlike her, so the enlarged sparkles reach out evenly on all
  // sides.
  effect.pivot = {0.5f, 0.5f};
  effect.Stretch();
  effect.active = false;  // shown while it plays
  return effect;
}

}  // namespace

CharacterView::CharacterView(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(parent.AddChild("CharacterView")),
      shadow(root.AddChild<engine::Image>("shadow")),
      giftDownAnimation(AddEffect(root, "giftDownAnimation", loop, "Art/Effects/GiftDown.svg", GiftEffectDuration)),
      _characterSkeletonAnimation(AddFigure(root, "characterSkeletonAnimation", loop)),
      giftUpAnimation(AddEffect(root, "giftUpAnimation", loop, "Art/Effects/GiftUp.svg", GiftEffectDuration)),
      changeSkinAnimation(AddEffect(root, "changeSkinAnimation", loop, "Art/Effects/ChangeSkin.svg", 2 * ChangeSkinStep)),
      characterClickHandler(root.AddChild<CharacterClickHandler>("characterClickHandler", bus)),
      _bus(bus),
      _loop(loop) {
  // Bottom to top: her shadow, the gift falling behind her, her, the gift rising before her, the
  // change of clothes over her, and the tap area over everything.
  root.SetChildOrder({&shadow, &giftDownAnimation, &_characterSkeletonAnimation, &giftUpAnimation,
                      &changeSkinAnimation, &characterClickHandler});
  // The room is measured once, here. In a room 1000 tall she is 680 tall and 374 wide, with her
  // feet 100 above the bottom.
  const engine::Vec2 room = parent.Size();
  const float height = room.y * kFigureHeight;
  root.Place({0.5f, 1}, {0, -room.y * kFloorMargin}, {height * kFigureAspect, height});
  // Moved down by half its own height, the shadow is centred on the line of her feet: 34 tall and
  // 17 lower for a figure of 680.
  shadow.Place({0.5f, 1}, {0, height * kShadowHeight / 2}, {height * kFigureAspect * 0.8f, height * kShadowHeight});
  shadow.color = engine::Color::Rgba(0x1A, 0x0F, 0x27, 0x60);
  shadow.cornerRadius = height * kShadowHeight / 2;
  shadow.raycastTarget = false;
  giftDownAnimation.scale = kGiftDownScale;
  characterClickHandler.Stretch();

  _subscriptions += bus.Subscribe<EquipMessage>([this](const EquipMessage& m) { OnEquip(m); });
  _subscriptions += bus.Subscribe<UpgradedBought>([this](const UpgradedBought&) {
    ShowGiftAnimation(true);
    charAnimator.SetTrigger(std::string(GiftAcceptedTrigger));
  });
  _subscriptions += bus.Subscribe<GlowEffectMessage>([this](const GlowEffectMessage& m) { ShowGiftAnimation(m.active); });
  _subscriptions += bus.Subscribe<ShowCharacterMessage>([this](const ShowCharacterMessage& m) { ShowCharacter(m.active); });
  // The trigger set on a purchase above arrives here too, which is how the gift reaction gets to
  // her skeleton.
  _subscriptions += charAnimator.triggered.Add([this](const std::string& name) { OnTrigger(name); });
}

void CharacterView::Construct(NpcController& npcController) {
  _npcController = &npcController;
  characterID = npcController.GetCurrentCharacterId();
  const auto& characters = npcController.GetNpcSettings();
  const auto found = std::ranges::find(characters, characterID, &NpcSettings::id);
  // An id missing from the settings leaves the skeleton empty.
  if (found != characters.end()) _characterSkeletonAnimation.SetSkeletonData(found->skeleton);
}

void CharacterView::Start() {
  if (!_npcController || characterID.empty()) return;
  // The worn cloth is read straight from the controller, so her first look does not wait for an
  // EquipMessage.
  for (const auto& cloth : _npcController->GetCharacterClothes(characterID)) {
    if (cloth.Status == ClothStatus::Equipped) SwitchSkin(cloth.Item.skinName);
  }
}

void CharacterView::SetSkin(std::string skinName, std::function<void()> callback) {
  _routines += _loop.Start(SetSkinCo(std::move(skinName), std::move(callback)));
}

// On the immediate path the callback runs before this returns; otherwise it runs once the whole
// effect is over.
void CharacterView::OnEquip(const EquipMessage& message) {
  if (message.NpcId != characterID) return;  // another character's wardrobe
  if (!message.Immediate) {
    SetSkin(message.SkinName, message.Callback);
    return;
  }
  SwitchSkin(message.SkinName);
  if (message.Callback) message.Callback();
}

// The renderer alone: she keeps animating, unseen.
void CharacterView::ShowCharacter(bool active) {
  _characterSkeletonAnimation.enabled = active;
  shadow.active = active;
}

void CharacterView::ShowGiftAnimation(bool active) {
  for (engine::SkeletonAnimation* effect : {&giftDownAnimation, &giftUpAnimation}) {
    if (active) effect->active = true;
    // Clearing the track first makes a second gift start from the beginning, even while the last
    // one is still playing.
    effect->ClearTrack(0);
    if (active) {
      effect->SetAnimation(0, EffectAnimationName, false);
    } else {
      effect->active = false;
    }
  }
}

void CharacterView::SwitchSkin(const std::string& skinName) {
  if (!_characterSkeletonAnimation.SetSkin(skinName)) {
    engine::Log::Error("Skin not found: " + skinName + " (" + characterID + ")");
  }
  // Slots can still hold the previous skin's attachments; without this reset, parts of the old
  // cloth could stay on her.
  _characterSkeletonAnimation.SetSlotsToSetupPose();
}

// The arguments are taken by value because the routine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine CharacterView::SetSkinCo(std::string skinName, std::function<void()> callback) {
  changeSkinAnimation.active = true;
  changeSkinAnimation.ClearTrack(0);
  changeSkinAnimation.SetAnimation(0, EffectAnimationName, false);
  // The effect lasts two steps, so the skin switches at its middle, underneath it.
  co_await engine::WaitSeconds(ChangeSkinStep);
  SwitchSkin(skinName);
  co_await engine::WaitSeconds(ChangeSkinStep);
  changeSkinAnimation.ClearTrack(0);
  changeSkinAnimation.active = false;
  // Comes last, so that the effect is already hidden when the callback brings screens back.
  if (callback) callback();
}

void CharacterView::OnTrigger(const std::string& name) {
  // A trigger with no animation of the same name is ignored. The others play once on track 1,
  // leaving track 0 alone.
  if (_characterSkeletonAnimation.Data().FindAnimation(name)) _characterSkeletonAnimation.SetAnimation(1, name, false);
}
