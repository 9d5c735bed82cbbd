// The dialogue file: the authored XML read into nodes and answers, and what does not read as a
// dialogue.
#include "game/dialogue/DialogueSerializer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"

namespace {

// Hands XML text straight to DialogueSerializer::Load and checks the optional it returns: a filled
// dialogue for readable input, an empty one plus a log entry for the rest. The tests need no files
// on disk, because the second argument is just the name the log has to mention. Well-formed input
// is covered by two separate tests, and broken input by a table whose rows each pair a text with a
// fragment of the expected complaint.
TEST(DialogueSerializerTest, ReadsTheCharacterAndEveryNodeInFileOrder) {
  const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<Dialogue npcId="Mia">
  <node node_ID="0">
    <girlText>Hi! &lt;b&gt;Flowers&lt;/b&gt; for me?</girlText>
    <answers>
      <answer><playerAnswer>Of course</playerAnswer><girlAnswer>Sweet!</girlAnswer></answer>
      <answer><playerAnswer>They were cheap</playerAnswer><girlAnswer>Oh.</girlAnswer></answer>
      <answer><playerAnswer>For my mum</playerAnswer><girlAnswer>Hm.</girlAnswer></answer>
    </answers>
  </node>
  <node node_ID="1">
    <girlText>Dinner?</girlText>
    <answers>
      <answer><playerAnswer>Yes</playerAnswer><girlAnswer>Great</girlAnswer></answer>
      <answer><playerAnswer>Maybe</playerAnswer><girlAnswer>Okay</girlAnswer></answer>
      <answer><playerAnswer>No</playerAnswer><girlAnswer>Pity</girlAnswer></answer>
    </answers>
  </node>
</Dialogue>)";

  const auto dialogue = DialogueSerializer::Load(xml, "English.xml");

  // Stops the test here on failure, because reading through an empty optional is undefined
  // behaviour.
  ASSERT_TRUE(dialogue.has_value());
  EXPECT_EQ(dialogue->NpcId, "Mia");
  ASSERT_EQ(dialogue->Nodes.size(), 2u);
  EXPECT_EQ(dialogue->Nodes[0].node_ID, 0);
  // The escaped tags come back as plain characters inside the text. Written unescaped they would
  // be child elements, which the malformed table expects to be refused.
  EXPECT_EQ(dialogue->Nodes[0].girlText, "Hi! <b>Flowers</b> for me?");
  ASSERT_EQ(dialogue->Nodes[0].answers.size(), 3u);
  EXPECT_EQ(dialogue->Nodes[0].answers[1].playerAnswer, "They were cheap");
  // Reading both halves of the middle answer shows that a reply stays with its own choice and is
  // not shifted to a neighbour.
  EXPECT_EQ(dialogue->Nodes[0].answers[1].girlAnswer, "Oh.");
  EXPECT_EQ(dialogue->Nodes[1].node_ID, 1);
  EXPECT_EQ(dialogue->Nodes[1].girlText, "Dinner?");
  ASSERT_EQ(dialogue->Nodes[1].answers.size(), 3u);
  EXPECT_EQ(dialogue->Nodes[1].answers[2].girlAnswer, "Pity");
}

TEST(DialogueSerializerTest, NamesAreCaseSensitive) {
  const auto dialogue = DialogueSerializer::Load(
      R"(<Dialogue npcId="Mia"><Node node_ID="0"/><node node_ID="1"><GirlText>no</GirlText></node></Dialogue>)", "x");
  ASSERT_TRUE(dialogue.has_value());
  // `Node` is passed over without failing the load, so one node of the two remains. `GirlText` is
  // likewise ignored, and the line stays empty.
  ASSERT_EQ(dialogue->Nodes.size(), 1u);
  EXPECT_EQ(dialogue->Nodes[0].node_ID, 1);
  EXPECT_EQ(dialogue->Nodes[0].girlText, "");
}

// One broken input. `name` becomes the test's suffix, so it must be unique and free of spaces and
// punctuation.
struct Malformed {
  const char* name;
  const char* text;
  // A fragment to look for, not the whole message, so the rest of the wording may change freely.
  const char* logged;
};

class DialogueSerializerMalformedTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(DialogueSerializerMalformedTest, GivesNoneAndLogsWhy) {
  // Must exist before Load runs in order to catch what it logs.
  const engine::LogCapture log;
  EXPECT_FALSE(DialogueSerializer::Load(GetParam().text, "Broken.xml").has_value());
  EXPECT_TRUE(log.Contains("Broken.xml")) << "the log names the file";
  EXPECT_TRUE(log.Contains(GetParam().logged));
}

// The oversized id is 2 to the power of 32, one more than 32 bits can hold: cut down to 32 bits it
// would become 0 and pass for a valid id. That row and the rich text row also leave out npcId, yet
// the complaint they expect is about the id or the nested element.
INSTANTIATE_TEST_SUITE_P(
    Files, DialogueSerializerMalformedTest,
    ::testing::Values(Malformed{"NotXml", "<Dialogue npcId=\"Mia\"><node node_ID=\"0\">", "XML error"},
                      Malformed{"Empty", "", "XML error"},
                      Malformed{"OtherRoot", "<Dialog npcId=\"Mia\"/>", "not 'Dialogue'"},
                      Malformed{"NodeIdNotANumber", "<Dialogue npcId=\"Mia\"><node node_ID=\"one\"/></Dialogue>",
                                "'node_ID'"},
                      Malformed{"NodeIdMissing", "<Dialogue npcId=\"Mia\"><node/></Dialogue>", "'node_ID'"},
                      Malformed{"NodeIdTooLarge", "<Dialogue><node node_ID=\"4294967296\"/></Dialogue>", "'node_ID'"},
                      Malformed{"UnescapedRichText",
                                "<Dialogue><node node_ID=\"0\"><answers><answer><girlAnswer>a <b>b</b></girlAnswer>"
                                "</answer></answers></node></Dialogue>",
                                "girlAnswer: holds elements"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
