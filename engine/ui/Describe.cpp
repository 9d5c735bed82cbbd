/*
 * Copies what a node shows into plain NodeInfo values, for one node or for the visible part of a
 * tree, parents before their children.
 */
#include "engine/ui/Describe.h"

#include "engine/ui/Text.h"

namespace engine {
namespace {

void DescribeVisibleChildren(const Node& node, std::vector<NodeInfo>& out) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    const Node& child = node.Child(i);
    if (!child.active) continue;
    out.push_back(Describe(child));
    DescribeVisibleChildren(child, out);
  }
}

}  // namespace

NodeInfo Describe(const Node& node) {
  const auto* text = dynamic_cast<const Text*>(&node);
  return {node.Path(),           node.name,
          node.TypeName(),       node.ActiveInHierarchy(),
          node.IsInteractable(), text ? text->DisplayedText() : std::string(),
          node.WorldRect()};
}

std::vector<NodeInfo> DescribeTree(const Node& root) {
  std::vector<NodeInfo> nodes;
  // The ancestors are checked once here; below, each child's own active flag is enough, since an
  // inactive one is skipped with its subtree.
  if (root.ActiveInHierarchy()) DescribeVisibleChildren(root, nodes);
  return nodes;
}

}  // namespace engine
