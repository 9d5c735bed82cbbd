/*
 * Value changes go through SetValue, which clamps, moves the fill's right anchor and then
 * notifies, so listeners find value and fill already in step.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

Slider::Slider(std::string name) : Node(std::move(name)), fill_(&AddChild<Image>("Fill")) {
  fill_->raycastTarget = false;
  fill_->Stretch();
  fill_->anchorMax.x = 0;
}

void Slider::SetRange(float min, float max) {
  if (min > max) throw std::invalid_argument("slider " + name + ": min above max");
  min_ = min;
  max_ = max;
  // A value of 0.5 kept from 0..1 into 0..2 sends no signal but shrinks the fill to 0.25.
  SetValue(value_);
}

void Slider::SetValue(float value) {
  value = std::clamp(value, min_, max_);
  const bool changed = value != value_;
  value_ = value;
  fill_->anchorMax.x = NormalizedValue();
  if (changed) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

}  // namespace engine
