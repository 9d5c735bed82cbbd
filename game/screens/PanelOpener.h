#pragma once
// Opens a closed panel and closes an open one, by flipping the "Open" switch of the panel's
// animator; what opening looks like is the panel's own animation.

#include "engine/ui/Animator.h"
#include "engine/ui/Node.h"

class PanelOpener {
 public:
  // Nothing happens without a panel or when the panel has no animator.
  void OpenPanel() {
    if (Panel == nullptr || panelAnimator == nullptr) return;
    panelAnimator->SetBool("Open", !panelAnimator->GetBool("Open"));
  }

  engine::Node* Panel = nullptr;
  engine::Animator* panelAnimator = nullptr;  // the panel's
};
