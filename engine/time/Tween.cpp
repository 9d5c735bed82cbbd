// Tween and sequence timelines and the state the frame loop steps.
#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/time/Clock.h"

namespace engine {

namespace detail {

// A timeline played from time 0. Seek only moves forwards; Done once it reached its end or was
// stopped. Callbacks run from Seek may Stop or Complete the timeline they belong to.
class Track {
 public:
  virtual ~Track() = default;
  virtual double Length() const = 0;
  virtual void Seek(double time) = 0;
  virtual void Stop() { done_ = true; }
  bool Done() const { return done_; }

 protected:
  bool done_ = false;
};

// Plays one tween: Seek takes off the delay, folds the rest into a position within a loop, eases
// it and passes it to apply_.
class TweenTrack final : public Track {
 public:
  explicit TweenTrack(Tween tween) : tween_(std::move(tween)) {}

  double Length() const override { return tween_.Length(); }

  void Seek(double time) override {
    if (done_) return;
    const double local = time - tween_.delay_;
    // Still in the delay, so the target is left untouched; a time that rounding puts just short of
    // the start passes.
    if (local < -kTimeTolerance) return;
    // A zero duration is finished at once, so PositionAt never divides by it. A forever loop has
    // an infinite play length, so no finite time finishes it.
    const bool finished = local >= tween_.PlayLength() - kTimeTolerance;
    tween_.apply_(ApplyEase(tween_.ease_, finished ? EndPosition() : PositionAt(local)));
    if (done_ || !finished) return;  // done_ here: killed from the setter
    // Set before the callback, so a Stop, Complete or Seek made from it finds this track done and
    // runs nothing twice.
    done_ = true;
    if (tween_.onComplete_) tween_.onComplete_();
  }

 private:
  bool Reversed(double loop) const {
    return tween_.loopType_ == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
  }
  // Linear progress within the current loop.
  double PositionAt(double local) const {
    // The tolerance in Seek lets local be slightly negative, which floor would turn into loop -1
    // with a position near 1.
    local = std::max(local, 0.0);
    // With a duration of 0.5, local 0.7 is loop 1 at position 0.4, which Yoyo turns into 0.6.
    const double loop = std::floor(local / tween_.duration_);
    const double position = local / tween_.duration_ - loop;
    return Reversed(loop) ? 1 - position : position;
  }
  // Worked out apart from PositionAt, which would put the exact end at the start of the next loop.
  // Two Yoyo loops end at 0, three at 1.
  double EndPosition() const { return Reversed(tween_.loops_ - 1) ? 0 : 1; }

  Tween tween_;
};

// A track of no length that fires once, when Seek first reaches it.
class CallTrack final : public Track {
 public:
  explicit CallTrack(std::function<void()> callback) : callback_(std::move(callback)) {}
  double Length() const override { return 0; }
  void Seek(double) override {
    if (done_) return;
    done_ = true;
    if (callback_) callback_();
  }

 private:
  std::function<void()> callback_;
};

// Elements with their own start times on one timeline. Seek gives each started element its local
// time; finished ones ignore it.
class SequenceTrack final : public Track {
 public:
  void Append(std::unique_ptr<Track> track) { Add(length_, std::move(track)); }
  void Join(std::unique_ptr<Track> track) { Add(lastStart_, std::move(track)); }
  void AppendInterval(double seconds) {
    // The pause counts as the last element: after a length of 1, a pause of 0.5 makes Join start
    // at 1 and Append at 1.5.
    lastStart_ = length_;
    length_ += std::max(seconds, 0.0);
  }
  void OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

  double Length() const override { return length_; }

  void Seek(double time) override {
    for (const Entry& entry : entries_) {
      if (done_) return;  // stopped or completed from a callback
      if (time >= entry.start - kTimeTolerance) entry.track->Seek(time - entry.start);
    }
    if (done_ || time < length_ - kTimeTolerance) return;
    done_ = true;
    if (onComplete_) onComplete_();
  }

  void Stop() override {
    done_ = true;
    // Elements must stop too: one whose setter made this call is still inside its own Seek and
    // checks only its own done_ before completing.
    for (const Entry& entry : entries_) entry.track->Stop();
  }

 private:
  struct Entry {
    double start;
    std::unique_ptr<Track> track;
  };

  void Add(double start, std::unique_ptr<Track> track) {
    lastStart_ = start;
    // A joined element extends the timeline only if it ends later: 0.3 appended and 0.5 joined,
    // both at 0, give 0.5.
    length_ = std::max(length_, start + track->Length());
    entries_.push_back({start, std::move(track)});
  }

  std::vector<Entry> entries_;  // in the order added, which is the order of their callbacks
  double length_ = 0;
  double lastStart_ = 0;
  std::function<void()> onComplete_;
};

TweenState::TweenState(Tween tween, double startTime, std::uint64_t seq)
    : track_(std::make_unique<TweenTrack>(std::move(tween))), startTime_(startTime), seq_(seq) {}

TweenState::TweenState(Sequence sequence, double startTime, std::uint64_t seq)
    : track_(std::move(sequence.track_)), startTime_(startTime), seq_(seq) {}

TweenState::~TweenState() = default;

void TweenState::StepTo(double loopTime) {
  if (Active()) track_->Seek(loopTime - startTime_);
}

void TweenState::Complete() {
  // Seeking to an infinite length would count as finished and end a tween that loops forever.
  if (Active() && std::isfinite(track_->Length())) track_->Seek(track_->Length());
}

void TweenState::Cancel() {
  if (killed_) return;
  killed_ = true;
  track_->Stop();
}

bool TweenState::Active() const { return !killed_ && !track_->Done(); }

}  // namespace detail

Tween::Tween(double duration, std::function<void(double)> apply)
    : apply_(std::move(apply)), duration_(std::max(duration, 0.0)) {}

// Progress is mapped to distance, so long and short segments move at the same speed. Points (0,
// 0), (3, 0), (3, 4) have distances 0, 3, 7; progress 0.5 gives 3.5, so k is 0.125 and the point
// is (3, 0.5).
Tween Tween::Path(std::vector<Vec2> points, double duration, std::function<void(Vec2)> setter) {
  if (points.empty()) throw std::invalid_argument("a path tween needs at least one point");
  std::vector<float> distance(points.size(), 0.f);  // along the path, up to each point
  for (std::size_t i = 1; i < points.size(); ++i) {
    distance[i] = distance[i - 1] + (points[i] - points[i - 1]).Length();
  }
  return Tween(duration, [points = std::move(points), distance = std::move(distance),
                          setter = std::move(setter)](double progress) {
    const float along = distance.back() * std::clamp(static_cast<float>(progress), 0.f, 1.f);
    const auto next = std::upper_bound(distance.begin(), distance.end(), along);
    // No point lies further than along: progress 1, a single point or a path of no length.
    if (next == distance.end()) return setter(points.back());
    const auto i = static_cast<std::size_t>(next - distance.begin());  // distance[0] = 0, so i >= 1
    // upper_bound found a distance strictly greater than along, and the one before it is not, so
    // the divisor is positive even with repeated points.
    const float k = (along - distance[i - 1]) / (distance[i] - distance[i - 1]);
    setter(points[i - 1] * (1 - k) + points[i] * k);
  });
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  delay_ = std::max(seconds, 0.0);
  return *this;
}

// A count of 0 plays once, and a negative count loops forever unless the duration is 0.
Tween& Tween::SetLoops(int count, LoopType type) {
  // An instant change cannot repeat forever: it would never let the frame end.
  loops_ = count < 0 && duration_ > 0 ? -1 : std::max(count, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

double Tween::PlayLength() const {
  return loops_ < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops_;
}

double Tween::Length() const { return delay_ + PlayLength(); }

Tween FadeTween(float from, float to, double duration, std::function<void(float)> setAlpha) {
  return Tween(from, to, duration, [setAlpha = std::move(setAlpha)](float alpha) {
    setAlpha(std::clamp(alpha, 0.f, 1.f));
  });
}

Sequence::Sequence() : track_(std::make_unique<detail::SequenceTrack>()) {}
Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

Sequence& Sequence::Append(Tween tween) {
  track_->Append(std::make_unique<detail::TweenTrack>(std::move(tween)));
  return *this;
}

// The nested sequence goes in as one element and keeps its own OnComplete.
Sequence& Sequence::Append(Sequence sequence) {
  track_->Append(std::move(sequence.track_));
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  track_->Join(std::make_unique<detail::TweenTrack>(std::move(tween)));
  return *this;
}

Sequence& Sequence::Join(Sequence sequence) {
  track_->Join(std::move(sequence.track_));
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  track_->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  track_->Append(std::make_unique<detail::CallTrack>(std::move(callback)));
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
  track_->OnComplete(std::move(callback));
  return *this;
}

double Sequence::Length() const { return track_->Length(); }

}  // namespace engine
