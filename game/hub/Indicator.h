#pragma once
// A badge on a button telling the player something is waiting there. The badge (`indicator`)
// sits on the owner's top-right corner; each kind decides in UpdateView when it shows. Every
// badge re-evaluates on each counted wallet change, and the view holding it calls UpdateView
// whenever it becomes visible; otherwise it keeps its last state.

#include "engine/bus/Bus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

class Indicator {
 public:
  Indicator(engine::Node& owner, engine::Bus& bus);
  Indicator(const Indicator&) = delete;
  Indicator& operator=(const Indicator&) = delete;
  virtual ~Indicator() = default;

  virtual void UpdateView() {}

  engine::Image& indicator;

 protected:
  engine::Bus& _bus;
  engine::DisposableBag _subscriptions;
};
