#include "html/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace listora {
namespace {

// What a writer puts into a buffer of the room it asks for, the text followed by a margin of
// bytes to escape that it must leave alone.
std::string Written(char* (*writer)(char*, std::string_view), std::string_view text) {
  std::string source(text);
  for (size_t i = 0; i < kEscapeReadMargin; ++i) source += "<\xC4"[i % 2];
  std::vector<char> room(kRoomPerByte * text.size() + kEscapeReadMargin);
  char* const end = writer(room.data(), std::string_view(source).substr(0, text.size()));
  return std::string(room.data(), end);
}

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
    EXPECT_EQ(Written(WriteEscapedCp437Html, c.text), c.escaped);
    EXPECT_EQ(Written(WriteEscapedCp437HtmlByBytes, c.text), c.escaped);
  }
}

// Names and listings from the board's files: their code page 437 letters and box art reach
// every browser as the same glyphs, whatever character set it takes the page to be in.
TEST(EscapeCp437HtmlTest, WritesHighBytesAsCharacterReferencesOfTheirGlyphs) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"ASCII & <b>", "ASCII &amp; &lt;b&gt;"},
      {"\x8F"
       "ngstr\x94m",
       "&#197;ngstr&#246;m"},
      {"\x86\x80\x81\xA4", "&#229;&#199;&#252;&#241;"},
      {"\xC4\xCD\xB3\xDB\xFF", "&#9472;&#9552;&#9474;&#9608;&#160;"},
      {"\xE1\xE3\xFB\xFD", "&#223;&#960;&#8730;&#178;"},
      {"F\x99R.ZIP  Spel f\x94r sm\x86 barn", "F&#214;R.ZIP  Spel f&#246;r sm&#229; barn"},
      {"\x99&\x86\"\xC4<", "&#214;&amp;&#229;&quot;&#9472;&lt;"},
      {std::string("\t\0\x1A\x7F", 4), std::string("\t\0\x1A\x7F", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeCp437Html(c.text), c.escaped);
    EXPECT_EQ(Written(WriteEscapedCp437Html, c.text), c.escaped);
    EXPECT_EQ(Written(WriteEscapedCp437HtmlByBytes, c.text), c.escaped);
  }
  EXPECT_EQ(EscapeHtml("\x8F&"), "\x8F&amp;");
  // Every reference fits the room a writer's caller gives each byte.
  for (int byte = 128; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    SCOPED_TRACE(byte);
    EXPECT_LE(EscapeCp437Html(text).size(), kRoomPerByte);
    EXPECT_EQ(Written(WriteEscapedCp437Html, text + text), EscapeCp437Html(text + text));
  }
}

// Long texts are looked at many bytes at a time: a byte to escape must be found wherever it
// stands, at the start, inside, or at the end of such a step, in texts of every length. The
// portable writer, one byte at a time, is the fast writer's oracle.
TEST(EscapeHtmlTest, FindsEveryByteToEscapeAtEveryPositionAndLength) {
  const std::vector<std::pair<char, std::string>> specials = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const auto& [special, entity] : specials) {
        // Neighbours of the special bytes in the character table, which must stay as they are.
        std::string text;
        for (size_t k = 0; k < length; ++k) text += "=?'#%$"[k % 6];
        text[at] = special;
        const std::string expected = text.substr(0, at) + entity + text.substr(at + 1);
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapeHtml(text), expected);
        EXPECT_EQ(EscapeCp437Html(text), expected);
        EXPECT_EQ(Written(WriteEscapedCp437HtmlByBytes, text), expected);
        EXPECT_EQ(Written(WriteEscapedCp437Html, text),
                  Written(WriteEscapedCp437HtmlByBytes, text));
      }
      std::string high(length, '$');
      high[at] = '\xC4';
      const std::string referenced = high.substr(0, at) + "&#9472;" + high.substr(at + 1);
      EXPECT_EQ(EscapeCp437Html(high), referenced);
      EXPECT_EQ(EscapeHtml(high), high);
      EXPECT_EQ(Written(WriteEscapedCp437HtmlByBytes, high), referenced);
      EXPECT_EQ(Written(WriteEscapedCp437Html, high), Written(WriteEscapedCp437HtmlByBytes, high));
    }
  }
}

TEST(WriteEscapedHrefTest, PercentEncodesAllButThePlainBytesOfAUrlPath) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"AZaz09-._~!$'()*+,;=@/", "AZaz09-._~!$'()*+,;=@/"},
      {"#1WOLF3D.ARJ", "%231WOLF3D.ARJ"},
      {"F&F.ARC", "F&amp;F.ARC"},
      {"100%.ZIP", "100%25.ZIP"},
      {"C/MY FILES/\x8F/", "C/MY%20FILES/%8F/"},
      {"J:avascript", "J%3Aavascript"},
      {"\"<>?`\\", "%22%3C%3E%3F%60%5C"},
      {std::string("\0\t\x7F\xFF", 4), "%00%09%7F%FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Written(WriteEscapedHref, c.text), c.escaped);
  }
}

}  // namespace
}  // namespace listora
