#include "game/screens/AudioDataProvider.h"

void AudioDataProvider::Initialize() {
  GetStatus(SoundsStatusKey);
  GetStatus(MusicStatusKey);
}

int AudioDataProvider::GetStatus(const std::string& key) {
  if (!status.HasKey(key)) status.Set(key, 1);
  return status.Get(key);
}

// A switch never written is on, so its first toggle turns it off.
void AudioDataProvider::UpdateStatus(const std::string& key) {
  const bool off = status.HasKey(key) && status.Get(key) == 0;
  status.Set(key, off ? 1 : 0);
}
