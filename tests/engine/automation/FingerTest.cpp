#include "engine/automation/Finger.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// A list taller than its view: a row below the fold is covered by whatever lies under the view
// there, and a drag brings it up where a tap reaches it.
TEST(FingerTest, ScrollsAListToAButtonBelowTheFold) {
  Canvas canvas("Canvas", kPortraitCanvas);
  auto& list = canvas.AddChild<ScrollView>("list");
  list.horizontal = false;
  list.Place({0, 0}, {0, 0}, {400, 400});
  list.SetContentSize({400, 1200});
  auto& row = list.Content().AddChild<Button>("row");
  row.Place({0, 0}, {0, 1000}, {400, 100});
  int clicks = 0;
  const Subscription clicked = row.onClick.Add([&] { ++clicks; });
  Finger finger(canvas);
  ASSERT_FALSE(finger.Reach("list//row").empty());

  EXPECT_TRUE(finger.ScrollTo(row));
  ASSERT_EQ(finger.Reach("list//row"), "");
  finger.Tap(row);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(finger.ScrollTo(list)) << "nothing scrolls the list itself";
}

}  // namespace
}  // namespace engine
