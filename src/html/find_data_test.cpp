#include "html/find_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/byte_stream.h"

namespace listora {
namespace {

// A line of the directory text and the link path the formatter gave its name, with the index's
// path record it made that path from (-1 for none).
struct TextLine {
  std::string line;
  std::string location;
  int32_t record = -1;
};

// The data file's lines after its first (the code page 437 glyphs), for the given pages.
std::vector<std::string> DataLines(const std::vector<std::vector<TextLine>>& pages) {
  MemorySink sink;
  {
    TextLineWriter out(sink);
    FindData data(out, "ftp://ftp.example.com/");
    int64_t page = 1;
    for (const std::vector<TextLine>& lines : pages) {
      data.BeginDirectory(page++, "UTILITIES", "MAIN BOARD");
      for (const TextLine& line : lines) {
        // Held as LinesAhead holds a line: with exactly the margin that may be read after it,
        // of bytes that would show escaped.
        std::vector<char> held(line.line.size() + kEscapeReadMargin, '|');
        std::copy(line.line.begin(), line.line.end(), held.begin());
        const std::string_view text(held.data(), line.line.size());
        data.Line(ReadListingLine(text, CutEntry(text)), line.location, line.record);
      }
      data.EndDirectory();
    }
    data.Finish();
    out.Flush();
  }
  std::vector<std::string> lines;
  const std::string& bytes = sink.bytes();
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_FALSE(lines.empty());
  lines.erase(lines.begin());
  return lines;
}

TEST(FindDataTest, BeginsWithTheGlyphsOfTheHighBytes) {
  MemorySink sink;
  TextLineWriter out(sink);
  FindData data(out, "");
  out.Flush();
  const std::string& bytes = sink.bytes();
  EXPECT_TRUE(bytes.starts_with("dovfind.cp437(\"\\u00c7\\u00fc\\u00e9")) << bytes;
  EXPECT_TRUE(bytes.ends_with("\\u25a0\\u00a0\");\r\n")) << bytes;
  EXPECT_EQ(bytes.size(), 15 + 128 * 6 + 5U);
}

TEST(FindDataTest, WritesEachFileOfAPageWithItsDayAndLink) {
  const std::vector<std::string> lines = DataLines({{
      {"FIRST.ZIP       14022 02-11-94  Prints a text", "C/FILES/UTIL/"},
      {"SECOND.ZIP         12 02-11-94  Same day, same place", "C/FILES/UTIL/"},
      {"#9DUNGEN.ZIP       99 09-May-92 Elsewhere", "C/R&D/A B/"},
      {"BACK.ZIP            1 1-2-93    The first place again", "C/FILES/UTIL/"},
      {"LOOSE.ZIP           7 xx-yy-zz  Unlinked, undated", ""},
      {"ALSO.ZIP            8 xx        Unlinked, undated", ""},
  }});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0],
            "dovfind.d(1,\"UTILITIES\",\"MAIN BOARD\","
            "\"14022||6sn|FIRST.ZIP|Prints a text|+ftp://ftp.example.com/C/FILES/UTIL/|"
            "12|||SECOND.ZIP|Same day, same place||"
            "99|09-May-92|6as|#9DUNGEN.ZIP|Elsewhere|+ftp://ftp.example.com/C/R&D/A%20B/|"
            "1|1-2-93|6he|BACK.ZIP|The first place again|0|"
            "7|xx-yy-zz|-|LOOSE.ZIP|Unlinked, undated|-|"
            "8|xx||ALSO.ZIP|Unlinked, undated||\");");
  EXPECT_EQ(lines[1], "dovfind.done(6);");
}

TEST(FindDataTest, LinksNumberedByPathRecordAsByTheirText) {
  const auto entry = [](std::string name, std::string_view size_and_rest) {
    name.resize(16, ' ');
    return name + std::string(size_and_rest);
  };
  // Records 3 and 7 give one path, as two path records of the same text do; record 5 another.
  const std::vector<TextLine> by_record = {
      {entry("ONE.ZIP", "    1 02-11-94  a"), "C/FILES/UTIL/", 3},
      {entry("TWO.ZIP", "    2 02-11-94  b"), "C/OTHER/", 5},
      {entry("THREE.ZIP", "    3 02-11-94  c"), "C/FILES/UTIL/", 7},
      {entry("FOUR.ZIP", "    4 02-11-94  d"), "C/OTHER/", 5},
      {entry("FIVE.ZIP", "    5 02-11-94  e"), "C/FILES/UTIL/", 3},
      {entry("SIX.ZIP", "    6 02-11-94  f"), "C/NEW/", -1},
  };
  std::vector<TextLine> by_text = by_record;
  for (TextLine& line : by_text) line.record = -1;
  const std::vector<std::string> lines = DataLines({by_record});
  EXPECT_EQ(lines, DataLines({by_text}));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_NE(lines[0].find("|3|||THREE.ZIP|c|0|4|||FOUR.ZIP|d|1|5|||FIVE.ZIP|e|0|"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("|SIX.ZIP|f|+ftp://ftp.example.com/C/NEW/|"), std::string::npos)
      << lines[0];
}

TEST(FindDataTest, ContinuationLinesJoinTheDescriptionAndOtherLinesAreNoFiles) {
  const std::vector<std::string> lines = DataLines({{
      {"====[ Dir 2 Birmingh ]====", ""},
      {"", ""},
      {"TWO.ZIP             1 01-01-90  First line", ""},
      {std::string(31, ' ') + "| second line", ""},
      {std::string(32, ' ') + "third line  ", ""},
      {std::string(31, ' ') + "|", ""},
      {"", ""},
      {std::string(32, ' ') + "after a blank line: no file's", ""},
      {"   Indented text", ""},
      {"ONE.ZIP             2 01-01-90  Alone", ""},
      {"  x", ""},
      {std::string(40, ' ') + "not after a file", ""},
  }});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0],
            "dovfind.d(1,\"UTILITIES\",\"MAIN BOARD\","
            "\"1||5mx|TWO.ZIP|First line second line third line||"
            "2|||ONE.ZIP|Alone||\");");
  EXPECT_EQ(lines[1], "dovfind.done(2);");
}

TEST(FindDataTest, TextIsPlainAsciiWithEveryOtherByteEscaped) {
  const std::vector<std::string> lines = DataLines({{
      {std::string("SK\x8FNE.ZIP           1 01-01-90  Spel f\x94r sm\x86 barn \xC4\xC4"), ""},
      {"Q.ZIP               2 01-01-90  </td><img src=x onerror=alert(1)> \"a\\b\" x|y\t\x1f", ""},
  }});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0],
            "dovfind.d(1,\"UTILITIES\",\"MAIN BOARD\","
            "\"1||5mx|SK\\u00c5NE.ZIP|Spel f\\u00f6r sm\\u00e5 barn \\u2500\\u2500||"
            "2|||Q.ZIP|</td><img src=x onerror=alert(1)> \\\"a\\\\b\\\" "
            "x\\u001fpy\\u0009\\u001fu||\");");
  for (const char c : lines[0]) EXPECT_TRUE(c >= 32 && c < 127) << static_cast<int>(c);
}

// The directory list of the search page shows every page, files or none.
TEST(FindDataTest, APageWithoutFilesHasNoRecords) {
  const std::vector<std::string> lines =
      DataLines({{{"   Only text", ""}, {"====[ Box ]====", ""}}, {{"A.ZIP", ""}}, {}});
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "dovfind.d(1,\"UTILITIES\",\"MAIN BOARD\",\"\");");
  EXPECT_EQ(lines[1], "dovfind.d(2,\"UTILITIES\",\"MAIN BOARD\",\"||-|A.ZIP|||\");");
  EXPECT_EQ(lines[2], "dovfind.d(3,\"UTILITIES\",\"MAIN BOARD\",\"\");");
}

// What a writer puts into a buffer of exactly the room it states, from the text held with
// exactly the margin it may read after it: a byte more read or written is caught by the
// sanitizers.
std::string Written(char* (*writer)(char*, std::string_view, bool), size_t (*room)(size_t),
                    size_t read_margin, std::string_view text, bool field) {
  std::vector<char> held(text.size() + read_margin, '|');
  std::copy(text.begin(), text.end(), held.begin());
  std::vector<char> out(room(text.size()));
  const char* const end = writer(out.data(), std::string_view(held.data(), text.size()), field);
  return std::string(out.data(), static_cast<size_t>(end - out.data()));
}

// The block-wise writers agree with the portable one on texts of every length up to a few
// blocks, with special bytes anywhere, also where they are read past the end, each in the
// room it states.
TEST(FindDataTest, BlockWiseTextAgreesWithThePortableForm) {
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  const std::string specials = std::string("\"\\|\x1f\x7f\x80\xff\t", 9) + std::string(1, '\0');
  for (int round = 0; round < 2000; ++round) {
    std::string text(next() % 50, 'a');
    for (char& c : text) {
      const uint32_t pick = next() % 8;
      c = pick == 0 ? specials[next() % specials.size()] : static_cast<char>(' ' + next() % 95);
    }
    for (const bool field : {false, true}) {
      const std::string expected =
          Written(WriteJavaScriptTextPortable, JavaScriptTextRoom, 0, text, field);
      EXPECT_EQ(Written(WriteJavaScriptText, JavaScriptTextRoom, 0, text, field), expected);
      EXPECT_EQ(Written(WriteJavaScriptTextReadingAhead, JavaScriptTextReadingAheadRoom,
                        kEscapeReadMargin, text, field),
                expected);
    }
  }
}

// The rooms are exact: a field of "|" only, the byte that becomes the most, fills the room of
// each writer to its last byte.
TEST(FindDataTest, TheLongestEscapesFillEachWritersRoom) {
  for (size_t length = 1; length <= 40; ++length) {
    SCOPED_TRACE(length);
    const std::string text(length, '|');
    const std::string escaped =
        Written(WriteJavaScriptTextPortable, JavaScriptTextRoom, 0, text, true);
    EXPECT_EQ(escaped.size(), JavaScriptTextRoom(length));
    EXPECT_EQ(Written(WriteJavaScriptText, JavaScriptTextRoom, 0, text, true), escaped);
#if defined(__SSE2__)
    // The last block is stored from the last byte's place, to the room's end.
    std::vector<char> held(length + kEscapeReadMargin, '|');
    std::vector<char> out(JavaScriptTextReadingAheadRoom(length), '\x01');
    WriteJavaScriptTextReadingAhead(out.data(), std::string_view(held.data(), length), true);
    EXPECT_NE(out.back(), '\x01');
#endif
  }
}

TEST(FindDataTest, AppendsJavaScriptTextOfTheBoardsNames) {
  std::string out;
  AppendJavaScriptText("ART & M\x81SIC \"|\"", false, out);
  EXPECT_EQ(out, "ART & M\\u00fcSIC \\\"|\\\"");
}

}  // namespace
}  // namespace listora
