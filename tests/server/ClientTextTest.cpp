// What the server does with text a client sent: how it logs it, and the NUL it refuses.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/ClipForLog.h"
#include "server/InputText.h"
#include "server/ServerLog.h"

namespace server {
namespace {

TEST(ClientTextTest, ReplacesControlCharactersAndCutsLongTextSayingItsLength) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const std::string long300(engine::LoggedTextLimit, 'x');
  // "Ё" is two bytes but one character: the cut never splits it.
  const std::string cyrillic = std::string(engine::LoggedTextLimit - 1, 'x') + "Ёlka";
  for (const Case& c : {
           Case{"/v1/save", "/v1/save"},
           Case{"", ""},
           Case{std::string("a\nb\rc\td\x7f" "e\0f", 11), "a?b?c?d?e?f"},
           Case{long300, long300},
           Case{long300 + "yz", long300 + "…(302 characters)"},
           Case{cyrillic, std::string(engine::LoggedTextLimit - 1, 'x') + "Ё…(303 characters)"},
       }) {
    EXPECT_EQ(ClientText(c.text), c.logged) << c.text.size() << " bytes";
  }
}

TEST(HoldsNulTest, FindsRawAndEscapedNulsOnly) {
  struct Case {
    std::string json;
    bool nul;
  };
  for (const Case& c : {
           Case{R"({"a": "b"})", false},
           Case{std::string("{\"a\": \"\0\"}", 9), true},
           Case{R"({"a": "x\u0000"})", true},
           Case{R"({"a\u0000": 1})", true},
           Case{R"({"a": "\\u0000"})", false},  // a backslash, then the text u0000
           Case{R"({"a": "\\\u0000"})", true},
           Case{R"({"a": "\u00001"})", true},
           Case{R"({"a": "\u0001\u1000"})", false},
           Case{R"({"a": "\"u0000"})", false},
       }) {
    EXPECT_EQ(HoldsNul(c.json), c.nul) << c.json;
  }
}

}  // namespace
}  // namespace server
