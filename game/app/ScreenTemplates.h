#pragma once
// The screens of a run: each made once, on the canvas, through the registry, woken and hidden,
// and kept for the whole run; started once all of its batch are made. The game's own screens are
// made at loading (GameScreens, for PreLoader::screens), in the order they stack: the first at
// the bottom.
//
//   ScreenTemplates& screens = registry.Add<ScreenTemplates>();
//   screens.Make<InternetConnectionPopup>(registry);   // at once
//   preLoader.screens = screens.GameScreens(dev);       // at loading
//   ... screens.Start();                                 // once the batch is made

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/di/Registry.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/screens/BaseScreen.h"
#include "game/startup/PreLoader.h"

class ScreenTemplates {
 public:
  ScreenTemplates() = default;
  ScreenTemplates(const ScreenTemplates&) = delete;
  ScreenTemplates& operator=(const ScreenTemplates&) = delete;

  // T(canvas, bus, loop) as the canvas's last child, its Construct (when it has one) injected,
  // then its ConstructViews (views from other subsystems placed on it, when it has them), Awake,
  // Hide.
  template <class T>
  T& Make(engine::Registry& registry) {
    auto screen = std::make_unique<T>(registry.Resolve<engine::Canvas>(), registry.Resolve<engine::Bus>(),
                                      registry.Resolve<engine::FrameLoop>());
    if constexpr (requires { &T::Construct; }) registry.Inject(*screen, &T::Construct);
    if constexpr (requires { &T::ConstructViews; }) registry.Inject(*screen, &T::ConstructViews);
    screen->Awake();
    screen->Hide();
    T& made = *screen;
    _screens.push_back(std::move(screen));
    return made;
  }

  template <class T>
  PreLoader::ScreenTemplate Of() {
    return [this](engine::Registry& registry) { Make<T>(registry); };
  }

  // The game's screens in creation order; a development run's (`dev`) has the cheat menu on top.
  std::vector<PreLoader::ScreenTemplate> GameScreens(bool dev);

  // Starts every screen made since the last call.
  void Start();

  // The screen carrying `id`, or nullptr.
  BaseScreen* Find(ScreenId id) const;

 private:
  std::vector<std::unique_ptr<BaseScreen>> _screens;
  std::size_t _started = 0;
};
