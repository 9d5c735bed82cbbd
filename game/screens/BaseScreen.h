#pragma once
// The base of every screen and popup. Screens are made once at loading, hidden, and live on: each
// one listens for ChangeScreenMessage with its own id and shows or hides its root node. The root
// is named after the id's member ("Main", "Upgrades"), so automation paths start there.
//
// Life of a screen, driven by whoever builds the screens:
//   auto& screen = ...;                        // constructor: the view, under `parent`
//   registry.Inject(screen, &XScreen::Construct);  // its own services, if any
//   screen.Awake();                            // the creation hook: subscriptions
//   screen.Hide();
//   ... every screen made ... screen.Start();  // the start hook

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Tween.h"
#include "engine/ui/Node.h"
#include "game/core/OrientationType.h"
#include "game/screens/ScreenId.h"
#include "game/screens/ScreenMessages.h"

class BaseScreen {
 public:
  // The root stretches over `parent`, which must outlive the screen.
  BaseScreen(engine::Node& parent, ScreenId screenId, engine::Bus& bus, engine::FrameLoop& loop);
  BaseScreen(const BaseScreen&) = delete;
  BaseScreen& operator=(const BaseScreen&) = delete;
  virtual ~BaseScreen() = default;

  // Subclasses call the base first.
  virtual void Awake();
  virtual void Start();

  // The view alone: no animation, no OnShow / OnHide.
  void Show() { content.active = true; }
  void Hide() { content.active = false; }
  bool IsShown() const { return content.active; }

  OrientationType GetOrientation() const { return orientationType; }

  const ScreenId screenId;
  engine::Node& content;  // the screen's root, shown and hidden
  OrientationType orientationType = OrientationType::Vertical;
  bool animateOnShow = false;

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}
  // Pops the content up from nothing; runs on closing too, where it does no harm.
  virtual void AnimateShow();

  // Closes this screen, then opens the main one.
  void ReturnToMain();
  // What the screen does with a message for its own id; a screen that follows another one's
  // messages as well hands those here too.
  void OnChangeScreenMessage(const ChangeScreenMessage& message);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::DisposableBag _subscriptions;

 private:
  engine::TweenHandle _showAnimation;
};
