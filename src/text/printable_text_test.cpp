#include "text/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

using namespace std::string_literals;

TEST(PrintableDosTextTest, ShowsGlyphsAndEscapesTheControlBytes) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"C:\\PCB\\DIR1.LST ~ \"x\"", "C:\\PCB\\DIR1.LST ~ \"x\""},
      {"\x1b]0;PWNED\x07", "\\x1B]0;PWNED\\x07"},
      {"W:\\\x1b[6n", "W:\\\\x1B[6n"},
      {"a\0b\r\n\x1a\x1f"s, "a\\x00b\\x0D\\x0A\\x1A\\x1F"},
      {"\x7f", "\\x7F"},
      // Code page 437: 0x8E is Ä, 0x9B the cent sign, 0x9D the yen sign, 0xFF a no-break space.
      {"\x8e\x9b\x9d\xff", "\u00c4\u00a2\u00a5\u00a0"},
      {"\xc3\xa4", "\u251c\u00f1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableDosText(c.text), c.shown) << c.shown;
}

TEST(PrintableHostTextTest, KeepsPrintableUtf8AndEscapesEveryOtherByte) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"/srv/pcb/DIR1.LST: No such file", "/srv/pcb/DIR1.LST: No such file"},
      {"/srv/\xc3\x84/\xe2\x82\xac/\xf0\x9f\x98\x80",
       "/srv/\xc3\x84/\xe2\x82\xac/\xf0\x9f\x98\x80"},
      {"/a\x1b]0;PWNED\x07", "/a\\x1B]0;PWNED\\x07"},
      {"\x7f\n\0"s, "\\x7F\\x0A\\x00"},
      // Raw C1 bytes, and C1 control characters encoded in UTF-8 (U+0080, U+009B, U+009F).
      {"/a\x9b\x9d", "/a\\x9B\\x9D"},
      {"\xc2\x80\xc2\x9b\xc2\x9f", "\\xC2\\x80\\xC2\\x9B\\xC2\\x9F"},
      // U+00A0, the first character after them, is printable.
      {"\xc2\xa0", "\xc2\xa0"},
      // The bidirectional controls: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
      // U+2069. Their neighbours U+061B, U+200D, U+2010, U+2029, U+202F, U+2065 and U+206A
      // stay.
      {"/srv/\xe2\x80\xaegpj.exe", "/srv/\\xE2\\x80\\xAEgpj.exe"},
      {"\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9",
       "\\xD8\\x9C\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xE2\\x80\\xAA\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
      {"\xd8\x9b\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "\xd8\x9b\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      // Overlong forms of "/" and of ESC, a surrogate, and a code point above U+10FFFF.
      {"\xc0\xaf\xc1\x9b", "\\xC0\\xAF\\xC1\\x9B"},
      {"\xe0\x80\xaf\xf0\x80\x80\xaf", "\\xE0\\x80\\xAF\\xF0\\x80\\x80\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"\xf4\x90\x80\x80\xf5\x80", "\\xF4\\x90\\x80\\x80\\xF5\\x80"},
      // The greatest code points of each length are valid.
      {"\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
      // Truncated sequences, at the end and before a plain byte.
      {"/a\xe2\x82", "/a\\xE2\\x82"},
      {"\xf0\x9f\x98/", "\\xF0\\x9F\\x98/"},
      {"\xc3", "\\xC3"},
      {"\x80\xbf", "\\x80\\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableHostText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace listora
