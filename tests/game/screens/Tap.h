#pragma once
// A finger on the canvas: taps a node's centre through real hit testing, as the player (and the
// automation driver) would, failing the test when the node is missing, hidden or covered.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/HitTest.h"
#include "engine/ui/Pointer.h"

inline void Tap(engine::Node& canvas, const std::string& path) {
  engine::Node* node = canvas.Find(path);
  ASSERT_NE(node, nullptr) << "not found: " << path;
  ASSERT_TRUE(node->ActiveInHierarchy()) << "hidden: " << path;
  const engine::Rect rect = node->WorldRect();
  const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  ASSERT_EQ(engine::ButtonAt(canvas, centre), node) << "not reachable: " << path;
  engine::Pointer pointer(canvas);
  pointer.Down(centre);
  pointer.Up(centre);
}
