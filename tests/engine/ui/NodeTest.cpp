// The tree itself: lookup by path, sibling order, moving and destroying nodes, activity.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine::testing {
namespace {

// Canvas
//   Main / panel / backButton / label
//   Main / list / row_1 / Buy_Button
//   Main / list / row_2 / Buy_Button
//   Settings / panel / backButton
class TreeTest : public ::testing::Test {
 protected:
  // AddChild returns the new child, so a chain of calls goes one level deeper each time. The names
  // backButton and Buy_Button appear twice on purpose: which one a search returns then depends on
  // the order in which the nodes are added here.
  TreeTest() {
    Node& main = canvas.AddChild("Main");
    main.AddChild("panel").AddChild("backButton").AddChild("label");
    Node& list = main.AddChild("list");
    list.AddChild("row_1").AddChild("Buy_Button");
    list.AddChild("row_2").AddChild("Buy_Button");
    canvas.AddChild("Settings").AddChild("panel").AddChild("backButton");
  }

  std::vector<std::string> ChildNames(const Node& node) const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) names.push_back(node.Child(i).name);
    return names;
  }

  // The root of the tree. Paths start below it, so its own name is not part of what Path()
  // returns.
  Canvas canvas;
};

// In a path "/" steps to a direct child, while "//" searches at any depth below the node reached
// so far.
struct FindCase {
  const char* path;
  const char* found;  // the found node's Path(), or nullptr
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FindTest : public TreeTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindsTheFirstMatchInTreeOrder) {
  const Node* found = canvas.Find(GetParam().path);
  if (!GetParam().found) {
    // The streamed message is evaluated only when the check fails, so Path() is not called on a
    // null pointer.
    EXPECT_EQ(found, nullptr) << found->Path();
  } else {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Path(), GetParam().found);
  }
}

// "//Buy_Button" matches in both rows and gives row_1's, which comes first in the tree.
// "Main//row_2/Buy_Button" finds row_2 at any depth and then takes one step down.
INSTANTIATE_TEST_SUITE_P(
    Ui, FindTest,
    ::testing::Values(FindCase{"Main/panel/backButton", "Main/panel/backButton"},
                      FindCase{"Settings//backButton", "Settings/panel/backButton"},
                      FindCase{"//backButton", "Main/panel/backButton"},
                      FindCase{"//Buy_Button", "Main/list/row_1/Buy_Button"},
                      FindCase{"Main//row_2/Buy_Button", "Main/list/row_2/Buy_Button"},
                      FindCase{"Main//panel//label", "Main/panel/backButton/label"},
                      FindCase{"//panel/backButton/label", "Main/panel/backButton/label"},
                      FindCase{"Main/backButton", nullptr},  // a grandchild, not a child
                      FindCase{"Settings//label", nullptr},  // only Main's button has one
                      FindCase{"Main//Main", nullptr},       // "//" looks below, not at itself
                      FindCase{"Shop", nullptr}));

TEST_F(TreeTest, FindsRelativeToTheNodeAskedAndCasts) {
  Node* list = canvas.Find("Main/list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Find("row_2/Buy_Button"), canvas.Find("Main/list/row_2/Buy_Button"));
  // row_1 exists but is not a Canvas, so the typed lookup gives nullptr instead of a wrongly typed
  // node.
  EXPECT_EQ(list->Find<Canvas>("row_1"), nullptr);
  // An empty path means the node asked.
  EXPECT_EQ(canvas.Find(""), &canvas);
}

TEST_F(TreeTest, SiblingOrderCanBeChanged) {
  Node& list = *canvas.Find("Main/list");
  list.AddChild("row_3");
  // The reference follows the node, not the slot: after the move below, row3 is at index 0 and
  // index 2 holds row_2.
  Node& row3 = list.Child(2);
  row3.SetAsFirstSibling();
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"row_3", "row_1", "row_2"}));
  // The order is now row_3, row_1, row_2, so index 1 is row_1.
  list.Child(1).SetAsLastSibling();
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"row_3", "row_2", "row_1"}));
  EXPECT_EQ(row3.SiblingIndex(), 0u);
}

TEST_F(TreeTest, AStatedChildOrderMustPlaceEveryChildOnce) {
  Node& list = *canvas.Find("Main/list");
  Node& row1 = *list.Find("row_1");
  Node& row2 = *list.Find("row_2");
  Node& row3 = list.AddChild("row_3");
  list.SetChildOrder({&row2, &row3, &row1});
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"row_2", "row_3", "row_1"}));

  const Node* stranger = canvas.Find("Main/panel");
  // The first two lists have the wrong length. The last three have the right length of 3, so a
  // count alone would let them through.
  const std::vector<std::vector<const Node*>> wrong = {
      {&row1, &row2},                   // row_3 left out
      {&row1, &row2, &row3, stranger},  // one that is not a child
      {&row1, &row2, stranger},         // a stranger in row_3's place
      {&row1, &row1, &row2},            // row_1 twice, row_3 left out
      {&row1, &row2, nullptr},          // nothing in row_3's place
  };
  for (const auto& order : wrong) {
    EXPECT_THROW(list.SetChildOrder(order), std::invalid_argument);
    // A refused order must leave the children as they were, so the order set above still holds
    // after each throw.
    EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"row_2", "row_3", "row_1"}));
  }
}

TEST_F(TreeTest, MovesASubtreeToAnotherParent) {
  Node& row = *canvas.Find("Main/list/row_1");
  Node& settings = *canvas.Find("Settings");
  row.SetParent(settings);
  // The same address at the new path shows that the node was moved, not copied, so references to
  // it stay valid and its children come along.
  EXPECT_EQ(&row, canvas.Find("Settings/row_1"));
  EXPECT_EQ(row.Path(), "Settings/row_1");
  EXPECT_NE(row.Find("Buy_Button"), nullptr);
  EXPECT_EQ(ChildNames(*canvas.Find("Main/list")), (std::vector<std::string>{"row_2"}));

  // Each of these three calls would make a node its own ancestor, which would cut a loop off from
  // the tree.
  EXPECT_THROW(settings.SetParent(row), std::invalid_argument);  // under its own child
  EXPECT_THROW(row.SetParent(row), std::invalid_argument);
  EXPECT_THROW(canvas.SetParent(row), std::invalid_argument);
  EXPECT_EQ(row.Parent(), &settings);
}

TEST_F(TreeTest, DestroysNodesAndTellsWhoHeldThem) {
  Node& row = *canvas.Find("Main/list/row_1");
  // The token belongs to the button inside the row, so its expiry shows that destroying a node
  // takes its whole subtree with it.
  const auto token = row.Find("Buy_Button")->LifeToken();
  row.Destroy();
  EXPECT_TRUE(token.expired());
  // With row_1 gone, the same search falls through to row_2's button.
  EXPECT_EQ(canvas.Find("//Buy_Button")->Path(), "Main/list/row_2/Buy_Button");

  canvas.Find("Main")->DestroyChildren();
  EXPECT_EQ(canvas.Find("Main")->ChildCount(), 0u);
  // The root has no parent to be removed from, so it refuses.
  EXPECT_THROW(canvas.Destroy(), std::logic_error);
}

TEST_F(TreeTest, ActiveInHierarchyNeedsEveryParentActive) {
  Node& label = *canvas.Find("//label");
  EXPECT_TRUE(label.ActiveInHierarchy());
  // The panel is two levels above the label, so checking just the direct parent would miss it. The
  // list is the panel's sibling and stays active.
  canvas.Find("Main/panel")->active = false;
  EXPECT_FALSE(label.ActiveInHierarchy());
  EXPECT_TRUE(canvas.Find("Main/list")->ActiveInHierarchy());
}

}  // namespace
}  // namespace engine::testing
