#pragma once
// The state machine a view's authored animations hang on: named boolean parameters and named
// triggers. The view says what each one plays; game code only flips and fires them.
//
//   animator.boolChanged.Add([&](std::string name, bool open) { if (name == "Open") Slide(open); });
//   animator.SetBool("Open", !animator.GetBool("Open"));
//   animator.SetTrigger("GiftAccepted");

#include <map>
#include <string>

#include "engine/ui/Signal.h"

namespace engine {

class Animator {
 public:
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;
  // Stores the value; boolChanged hears it only when it differs from the stored one.
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name) { triggered.Invoke(name); }

  Signal<std::string, bool> boolChanged;
  Signal<std::string> triggered;

 private:
  std::map<std::string, bool, std::less<>> _bools;
};

}  // namespace engine
