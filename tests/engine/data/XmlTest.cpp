/*
 * Covers parsing XML from text and from files, and reading attributes that must be present. As in
 * the JSON tests, ErrorOf turns a thrown DataError into its message, which has to begin with the
 * name of the source.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/data/Xml.h"
#include "tests/engine/data/ErrorOf.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

TEST(XmlTest, ParsesUtf8Documents) {
  const pugi::xml_document document = ParseXml(R"(<dialogue><node id="1">Привет</node></dialogue>)", "Russian.xml");
  EXPECT_STREQ(document.child("dialogue").child("node").text().get(), "Привет");
}

TEST(XmlTest, ParseErrorsNameTheSourceLineAndColumn) {
  const std::string message = ErrorOf([] { (void)ParseXml("<dialogue>\n  <node>\n  </dialog>\n", "English.xml"); });
  EXPECT_TRUE(message.starts_with("English.xml: XML error at line 3, column ")) << message;
  EXPECT_NE(message.find("mismatch"), std::string::npos) << message;
  EXPECT_NE(ErrorOf([] { (void)ParseXml("", "Empty.xml"); }), "");
}

TEST(XmlTest, RequireAttributeNamesTheNode) {
  const pugi::xml_document document = ParseXml(R"(<dialogue><node id="7"/><node/></dialogue>)", "English.xml");
  // A node is only a handle into the document's memory, so the document must outlive it.
  const pugi::xml_node first = document.child("dialogue").first_child();
  EXPECT_EQ(RequireAttribute(first, "id", "English.xml").as_int(), 7);
  // The path is built from element names without positions, so it does not tell this second node
  // from its sibling.
  EXPECT_EQ(ErrorOf([&] { (void)RequireAttribute(first.next_sibling(), "id", "English.xml"); }),
            "English.xml: /dialogue/node: missing attribute 'id'");
}

TEST(XmlTest, LoadXmlFileNamesTheFile) {
  TempDir dir;
  const auto missing = dir / "Missing.xml";
  EXPECT_TRUE(ErrorOf([&] { (void)LoadXmlFile(missing); }).starts_with(missing.string() + ": cannot open file"));

  const auto broken = dir / "Broken.xml";
  // The stream closes at the end of the statement, before loading; the tag for b is never closed.
  std::ofstream(broken) << "<a><b></a>";
  EXPECT_TRUE(ErrorOf([&] { (void)LoadXmlFile(broken); }).starts_with(broken.string() + ": XML error at line 1"));

  const auto good = dir / "Good.xml";
  std::ofstream(good) << "<a><b x=\"1\"/></a>";
  EXPECT_EQ(LoadXmlFile(good).child("a").child("b").attribute("x").as_int(), 1);
}

}  // namespace
}  // namespace engine
