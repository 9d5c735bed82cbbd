#include <gtest/gtest.h>

#include <string>

#include "engine/log/MaskSecret.h"

namespace engine {
namespace {

TEST(MaskSecretTest, ShowsAtMostAQuarterAndTheLength) {
  struct Case {
    std::string secret;
    std::string masked;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"abc", "…(3)"}, Case{"abcdefghijklmno", "…(15)"}, Case{"abcdefghijklmnop", "abcd…(16)"},
        Case{"sk_live_0123456789abcdef0123456789abcdef", "sk_l…(40)"}, Case{"секретныйпароль!", "секр…(16)"}}) {
    const std::string masked = MaskSecret(c.secret);
    EXPECT_EQ(masked, c.masked) << c.secret;
    if (!c.secret.empty()) {
      EXPECT_EQ(masked.find(c.secret), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace engine
