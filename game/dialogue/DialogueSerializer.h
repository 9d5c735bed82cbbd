#pragma once
// One dialogue as authored: a linear list of nodes read from a per-language XML file.
//
//   <Dialogue npcId="Anna">
//     <node node_ID="0">
//       <girlText>Hi! Thanks for the flowers.</girlText>
//       <answers>
//         <answer><playerAnswer>You deserve them</playerAnswer><girlAnswer>Sweet!</girlAnswer></answer>
//         ...
//       </answers>
//     </node>
//     ...
//   </Dialogue>
//
// Names are case-sensitive, without a namespace; "node" elements sit directly under the root and
// keep file order. Texts are plain XML text: rich-text tags inside them are written escaped
// ("&lt;b&gt;Flowers&lt;/b&gt;"). A node's index ("node_ID") is its zero-based position in the file; node i
// goes with the character's content item i.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DialogueSerializer {
  struct Answer {
    std::string playerAnswer{};  // the answer button's text
    std::string girlAnswer{};    // the character's reply, shown with the node's photo
  };

  struct Node {
    int node_ID = 0;
    std::string girlText{};        // the character's line
    std::vector<Answer> answers{};  // in display order
  };

  std::string NpcId{};
  std::vector<Node> Nodes{};

  // The record in `text`, or none (logged as an error naming `sourceName`) when the text is not
  // XML or not a "Dialogue": another root, a node without an integral "node_ID", a text holding
  // elements.
  static std::optional<DialogueSerializer> Load(std::string_view text, std::string_view sourceName);
};
