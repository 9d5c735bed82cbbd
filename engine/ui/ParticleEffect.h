#pragma once
// Stands in for a particle burst (rewards, sparks): it keeps whether it plays and draws nothing,
// so views can play and stop effects and tests can see that they did.

#include <string>
#include <utility>

#include "engine/ui/Node.h"

namespace engine {

class ParticleEffect : public Node {
 public:
  explicit ParticleEffect(std::string name) : Node(std::move(name)) {}

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace engine
