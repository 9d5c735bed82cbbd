#pragma once
// What the automation driver reports about a node.

#include <string>
#include <vector>

#include "engine/ui/Node.h"

namespace engine {

struct NodeInfo {
  std::string path;
  std::string name;
  std::string type;      // "Node", "Text", "Image", "Button", "Slider", "ScrollView"
  bool visible = false;  // active, and every parent too
  bool interactable = false;
  std::string text;  // a text node's displayed text, else empty
  Rect rect;         // on the canvas
};

NodeInfo Describe(const Node& node);
// Every visible node below `root` (not root itself), in tree order.
std::vector<NodeInfo> DescribeTree(const Node& root);

}  // namespace engine
