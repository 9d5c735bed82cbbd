/*
 * Builds a fresh timeline from the chosen clip's function each time and plays it on the frame
 * loop, holding its handle.
 */
#include "engine/ui/ClipAnimation.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {

bool ClipAnimation::Play() {
  if (_clips.empty()) {
    Log::Error("No animation clip to play");
    return false;
  }
  return Play(_clips.front().first);
}

bool ClipAnimation::Play(std::string_view name) {
  const auto found = std::ranges::find(_clips, name, &std::pair<std::string, Clip>::first);
  if (found == _clips.end()) {
    Log::Error("Animation clip not found: " + std::string(name));
    return false;
  }
  // The new timeline is built and started before the old handle is overwritten, which ends the old
  // clip.
  _playing = _loop.Play(found->second());
  _current = found->first;
  return true;
}

}  // namespace engine
