#pragma once
// The sound and music switches, kept in the save: 1 is on, 0 off. Any other stored number reads
// as on, and a switch never written is first stored as on.

#include <string>

#include "engine/bus/Bus.h"
#include "game/core/TypedStorage.h"

class AudioDataProvider {
 public:
  static constexpr const char* SoundsStatusKey = "audio_status";
  static constexpr const char* MusicStatusKey = "music_status";

  explicit AudioDataProvider(engine::Bus& bus) : status(bus, "") {}

  // Once the save is installed: stores 1 for each switch the save does not have yet.
  void Initialize();

  int GetSoundsStatus() { return GetStatus(SoundsStatusKey); }
  int GetMusicStatus() { return GetStatus(MusicStatusKey); }

  // A stored 0 becomes 1; anything else becomes 0.
  void UpdateSoundsStatus() { UpdateStatus(SoundsStatusKey); }
  void UpdateMusicStatus() { UpdateStatus(MusicStatusKey); }

 private:
  int GetStatus(const std::string& key);
  void UpdateStatus(const std::string& key);

  IntStorage<std::string> status;
};
