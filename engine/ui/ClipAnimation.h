#pragma once
// A view's one-clip animation: named clips, each a timeline of tweens built when it plays, one
// playing at a time. The view says what each clip does; game code plays and stops them.
//
//   anim.AddClip("Glow", [&] {
//     engine::Sequence clip;
//     clip.Append(engine::FadeTween(0, 1, 0.3, [&](float a) { halo.alpha = a; }));
//     return clip;
//   });
//   anim.Play();        // the first clip added
//   anim.Play("Glow");
//   anim.Stop();        // leaves what it moved where it is

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/FrameLoop.h"
#include "engine/time/Tween.h"

namespace engine {

class ClipAnimation {
 public:
  using Clip = std::function<Sequence()>;

  // `loop` must outlive the clips' playing (the handle ends them with the animation).
  explicit ClipAnimation(FrameLoop& loop) : _loop(loop) {}

  void AddClip(std::string name, Clip clip) { _clips.emplace_back(std::move(name), std::move(clip)); }

  // Plays the clip from its start, ending the one playing. False, with a logged error, for a name
  // no clip has (or no clip at all), and whatever played goes on.
  bool Play();
  bool Play(std::string_view name);
  void Stop() { _playing.Kill(); }

  // Until the clip ends by itself or is stopped; a clip that loops forever plays until stopped.
  bool IsPlaying() const { return _playing.Active(); }
  bool IsPlaying(std::string_view name) const { return IsPlaying() && _current == name; }

 private:
  FrameLoop& _loop;
  std::vector<std::pair<std::string, Clip>> _clips;  // the first is the default
  std::string _current;
  TweenHandle _playing;
};

}  // namespace engine
