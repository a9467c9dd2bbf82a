#include "html/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listora {
namespace {

TEST(EscapeHtmlTest, ReplacesTheFourSpecialCharactersAndNothingElse) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"PLAIN TEXT 123", "PLAIN TEXT 123"},
      {"&", "&amp;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"\"", "&quot;"},
      {"<script>alert(\"x&y\")</script>",
       "&lt;script&gt;alert(&quot;x&amp;y&quot;)&lt;/script&gt;"},
      {"&amp;", "&amp;amp;"},
      {"'=`/\\#;", "'=`/\\#;"},
      {std::string("\t\0\x1A*\x7F", 5), std::string("\t\0\x1A*\x7F", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeHtml(c.text), c.escaped);
  }
}

}  // namespace
}  // namespace listora
