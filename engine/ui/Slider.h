#pragma once
// A horizontal bar showing a value between minValue and maxValue: its "Fill" child (an Image,
// created with the slider) covers that share of the slider from the left. Add a background
// image as a child and SetAsFirstSibling to draw it beneath the fill.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Signal.h"

namespace engine {

class Slider : public Node {
 public:
  explicit Slider(std::string name);

  // Throws std::invalid_argument when min > max; the value is clamped into the new range.
  void SetRange(float min, float max);
  // Clamped into the range; onValueChanged hears every change.
  void SetValue(float value);
  float Value() const { return value_; }
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // 0..1 across the range (0 for an empty range).
  float NormalizedValue() const;
  Image& Fill() const { return *fill_; }

  Signal<float> onValueChanged;

  const char* TypeName() const override { return "Slider"; }

 private:
  Image* fill_;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

}  // namespace engine
