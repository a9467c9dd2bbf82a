#include "html/html_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace listora {
namespace {

// A writer with the room it states and the bytes it may read past the end of its text.
struct Writer {
  char* (*write)(char*, std::string_view);
  size_t (*room)(size_t);
  size_t read_margin;
};
const Writer kBlockWise = {WriteEscapedCp437Html, EscapedCp437HtmlRoom, kEscapeReadMargin};
const Writer kByBytes = {WriteEscapedCp437HtmlByBytes, EscapedCp437HtmlByBytesRoom, 0};
const Writer kHref = {WriteEscapedHref, EscapedHrefRoom, 0};

// A buffer of exactly the room `writer` states for `text`, filled with 0x01, which no writer
// writes here, and `text` written into it from a copy held with exactly the margin the writer
// may read after it, of bytes to escape that it must leave alone: a byte more read or written
// is caught by the sanitizers. Returns the buffer and the size of what was written.
std::pair<std::vector<char>, size_t> WriteIntoItsRoom(const Writer& writer, std::string_view text) {
  std::string held(text);
  for (size_t i = 0; i < writer.read_margin; ++i) held += "<\xC4"[i % 2];
  const std::vector<char> exact_held(held.begin(), held.end());
  std::vector<char> room(writer.room(text.size()), '\x01');
  const char* const end =
      writer.write(room.data(), std::string_view(exact_held.data(), text.size()));
  const auto size = static_cast<size_t>(end - room.data());
  return {std::move(room), size};
}

std::string Written(const Writer& writer, std::string_view text) {
  const auto [room, size] = WriteIntoItsRoom(writer, text);
  return std::string(room.data(), size);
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
    EXPECT_EQ(Written(kBlockWise, c.text), c.escaped);
    EXPECT_EQ(Written(kByBytes, c.text), c.escaped);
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
    EXPECT_EQ(Written(kBlockWise, c.text), c.escaped);
    EXPECT_EQ(Written(kByBytes, c.text), c.escaped);
  }
  EXPECT_EQ(EscapeHtml("\x8F&"), "\x8F&amp;");
  // Every reference fits the room a writer states for each byte.
  for (int byte = 128; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    SCOPED_TRACE(byte);
    EXPECT_LE(EscapeCp437Html(text).size(), kRoomPerByte);
    EXPECT_EQ(Written(kBlockWise, text + text), EscapeCp437Html(text + text));
    EXPECT_EQ(Written(kByBytes, text + text), EscapeCp437Html(text + text));
  }
}

// The rooms are exact: a text of the bytes that become the most fills each writer's room to its
// last byte (the room is filled with 0x01 first, which no writer writes here).
TEST(EscapeRoomTest, TheLongestEscapesFillEachWritersRoom) {
  const auto last_byte_written = [](const Writer& writer, const std::string& text) {
    return WriteIntoItsRoom(writer, text).first.back() != '\x01';
  };
  for (size_t length = 1; length <= 40; ++length) {
    SCOPED_TRACE(length);
    const std::string box_art(length, '\xC4');  // "&#9472;"
    EXPECT_TRUE(last_byte_written(kByBytes, box_art));
#if defined(__SSE2__)
    EXPECT_TRUE(last_byte_written(kBlockWise, box_art));
#endif
    EXPECT_TRUE(last_byte_written(kHref, std::string(length, '&')));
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
        EXPECT_EQ(Written(kByBytes, text), expected);
        EXPECT_EQ(Written(kBlockWise, text), Written(kByBytes, text));
      }
      std::string high(length, '$');
      high[at] = '\xC4';
      const std::string referenced = high.substr(0, at) + "&#9472;" + high.substr(at + 1);
      EXPECT_EQ(EscapeCp437Html(high), referenced);
      EXPECT_EQ(EscapeHtml(high), high);
      EXPECT_EQ(Written(kByBytes, high), referenced);
      EXPECT_EQ(Written(kBlockWise, high), Written(kByBytes, high));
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
    EXPECT_EQ(Written(kHref, c.text), c.escaped);
  }
}

}  // namespace
}  // namespace listora
