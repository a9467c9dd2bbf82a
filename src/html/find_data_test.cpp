#include "html/find_data.h"

#include <gtest/gtest.h>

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
        // Held in a buffer of its own size: a byte read past the line is caught by the
        // sanitizers.
        const std::vector<char> held(line.line.begin(), line.line.end());
        const std::string_view text(held.data(), held.size());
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

// The constructor alone writes this line, with no page begun: the script needs the glyphs to turn
// the characters of a name back into bytes for its href.
TEST(FindDataTest, BeginsWithTheGlyphsOfTheHighBytes) {
  MemorySink sink;
  TextLineWriter out(sink);
  FindData data(out, "");
  out.Flush();
  const std::string& bytes = sink.bytes();
  EXPECT_TRUE(bytes.starts_with("dovfind.cp437(\"\\u00c7\\u00fc\\u00e9")) << bytes;
  EXPECT_TRUE(bytes.ends_with("\\u25a0\\u00a0\");\r\n")) << bytes;
  // The call up to its opening quote is 15 characters, each of the 128 glyphs is an escape of 6,
  // and the closing quote, bracket, semicolon and CR LF make 5: 788 in all.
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

// The record number is only a quicker way to the path's number and must not change the output, so
// the same lines without records have to give the same text. THREE.ZIP comes with record 7, not
// met before, yet its path is already known from record 3: it must get number 0 and not a new
// href.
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

// A file's description goes on only while its record is open. The line with a bare bar adds
// nothing, not even a blank, and the empty line ends the record, so the indented text after it is
// dropped. The short "  x" ends the record of ONE.ZIP in the same way.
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

// The markup in the second description comes through as it is, because the page shows it with
// textContent; only the quotes, the backslashes, the bar and the control bytes change.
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

// What WriteJavaScriptText puts into a buffer of exactly the room it states, from a copy of
// the text of its own size: a byte more read or written is caught by the sanitizers.
std::string Written(std::string_view text, bool field) {
  const std::vector<char> held(text.begin(), text.end());
  std::vector<char> out(JavaScriptTextRoom(text.size()));
  const char* const end =
      WriteJavaScriptText(out.data(), std::string_view(held.data(), held.size()), field);
  return std::string(out.data(), static_cast<size_t>(end - out.data()));
}

// The room is exact: a field of "|" only, the byte that becomes the most, fills it.
TEST(FindDataTest, TheLongestEscapesFillTheWritersRoom) {
  for (size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    const std::string escaped = Written(std::string(length, '|'), true);
    EXPECT_EQ(escaped.size(), JavaScriptTextRoom(length));
    std::string expected;
    for (size_t i = 0; i < length; ++i) expected += "\\u001fp";
    EXPECT_EQ(escaped, expected);
  }
  EXPECT_EQ(Written("a|b\"\\\x1f\x7f\x80\xff", false), "a|b\\\"\\\\\\u001f\\u007f\\u00c7\\u00a0");
}

// Without field mode the bar stays as it is, since names are arguments of their own and are not
// split at bars.
TEST(FindDataTest, AppendsJavaScriptTextOfTheBoardsNames) {
  std::string out;
  AppendJavaScriptText("ART & M\x81SIC \"|\"", false, out);
  EXPECT_EQ(out, "ART & M\\u00fcSIC \\\"|\\\"");
}

}  // namespace
}  // namespace listora
