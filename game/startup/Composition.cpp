/*
 * Composes the registry in dependency order: what a later step resolves during its construction
 * must already be bound by an earlier one.
 */
#include "game/startup/Composition.h"

#include <memory>

#include "engine/bus/Bus.h"
#include "game/startup/GlobalInstaller.h"
#include "game/startup/SettingsInstaller.h"

void ComposeGame(engine::Registry& registry, const std::filesystem::path& contentDir) {
  registry.Bind(std::make_unique<engine::Bus>());
  SettingsInstaller(contentDir).InstallBindings(registry);
  GlobalInstaller::InstallBindings(registry);
}
