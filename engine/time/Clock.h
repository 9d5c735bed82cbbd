#pragma once
// Where the frame loop reads time from: the steady clock in the window, a manual clock in tests,
// automation and simulation, so that nothing ever has to sleep.

namespace engine {

// Times within a microsecond of a deadline count as having reached it, so that decimal steps
// (0.1 + 0.2) land on decimal deadlines (0.3) as a reader expects.
inline constexpr double kTimeTolerance = 1e-6;

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale; only differences are meaningful.
  virtual double Now() const = 0;
};

class RealClock final : public Clock {
 public:
  double Now() const override;
};

// Time moves only when told to, and never backwards.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : now_(start) {}

  double Now() const override { return now_; }
  void Advance(double seconds);  // throws std::invalid_argument for a negative step
  void AdvanceTo(double time);   // throws std::invalid_argument for a time in the past

 private:
  double now_;
};

}  // namespace engine
