/*
 * Records what an Animator tells its listeners: setting a bool to the value it already has is
 * silent, an unset bool reads as false, and a trigger is passed on each time.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(AnimatorTest, ABoolIsHeardOnlyWhenItChangesAndATriggerEveryTime) {
  engine::Animator animator;
  std::vector<std::pair<std::string, bool>> changes;
  std::vector<std::string> triggers;
  // Declared last, so it is destroyed first, before the animator and the vectors its listeners
  // write to.
  engine::DisposableBag listening;
  listening += animator.boolChanged.Add([&](std::string name, bool value) { changes.emplace_back(name, value); });
  listening += animator.triggered.Add([&](std::string name) { triggers.push_back(name); });

  EXPECT_FALSE(animator.GetBool("Open"));
  animator.SetBool("Open", false);  // already false: nothing to play
  animator.SetBool("Open", true);
  animator.SetBool("Open", true);
  animator.SetBool("Open", false);
  animator.SetTrigger("GiftAccepted");
  animator.SetTrigger("GiftAccepted");

  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Open", true}, {"Open", false}}));
  EXPECT_EQ(triggers, (std::vector<std::string>{"GiftAccepted", "GiftAccepted"}));
}

}  // namespace
