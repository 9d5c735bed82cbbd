/*
 * Restores each process-wide state through its owner; any new static state needs its own call
 * here.
 */
#include "game/startup/ProcessState.h"

#include "game/core/DataTimeLoader.h"
#include "game/core/UserStorage.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/TransformsRegistry.h"

void ProcessState::Reset() {
  UserStaticStorage::Replace();
  DataTimeLoader::ResetCurrentTime();
  LocalizationProvider::Reset();
  TransformsRegistry::Reset();
}
