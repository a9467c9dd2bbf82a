#include "html/entry_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/memory_file_system_for_test.h"
#include "html/html_escape.h"
#include "pcboard/file_index_file_for_test.h"

namespace listora {
namespace {

using test_files::IndexFile;
using test_files::MemoryFileSystem;

constexpr std::string_view kIndexPath = "C:\\PCB\\DLPATH.IDX";

// The index: names beginning with "#", a digit and ":" (stored before the letters), then
// F&F.ARC, F\x99R.ZIP (FÖR), README.TXT, TWO.ZIP and WEIRD.ZIP, under paths with colons,
// HTML's special characters, "%", a blank and a byte of 128 or more.
std::string SmallIndex() {
  std::map<int, int> letters;
  for (int k = 1; k <= 26; ++k)
    letters[k] = k <= 6 ? 3 : k <= 18 ? 5 : k <= 20 ? 6 : k <= 23 ? 7 : 8;
  return IndexFile(8, letters,
                   {{"#1WOLF3DARJ", 3, 0},
                    {"100%    ZIP", 4, 0},
                    {":ALERT()FOO", 5, 0},
                    {"F&F     ARC", 6, 0},
                    {"F\x99R     ZIP", 6, 0},
                    {"README  TXT", 0, 0},
                    {"TWO     ZIP", 1, 0},
                    {"WEIRD   ZIP", 2, 0}},
                   {"C:\\BBS\\FILES\\", "D:\\A:B\\C:\\", "C:\\R&D\\<x>\\", "G:\\MY GAMES\\",
                    "C:\\P%CT\\", "J:avascript", "C:\\ART\\\x8F\\"});
}

// Keeps every piece the formatter hands to "listora.x".
class RecordingSideFile : public SideFile {
 public:
  void Overwrite(std::string_view piece) override { pieces.emplace_back(piece); }
  std::vector<std::string> pieces;
};

class EntryFormatterTest : public ::testing::Test {
 protected:
  EntryFormatterTest() {
    fs_.Add(kIndexPath, SmallIndex());
    settings_.FtpHost = "ftp.example.com";
    settings_.UrlBase = "  http://files.example.com/get/ ";
  }

  // The body line of `line`, as the page loop makes it; the key of each look-up asked for goes
  // to `asked_` ("" for a name field without an 11-byte key).
  std::string Format(std::string_view line, bool directory_listed = false) {
    EntryFormatter formatter(settings_, locator_, side_file_);
    return std::string(FormatWith(formatter, line, directory_listed).body);
  }

  // What `formatter` made of `line`, held as LinesAhead holds its lines: with exactly the
  // margin after it that the formatter may read.
  FormattedLine FormatWith(EntryFormatter& formatter, std::string_view line,
                           bool directory_listed = false) {
    held_.assign(line.size() + kEscapeReadMargin, '\0');
    std::copy(line.begin(), line.end(), held_.begin());
    source_.text = std::string_view(held_.data(), line.size());
    source_.entry = CutEntry(source_.text);
    source_.look_up.reset();
    if (source_.entry && formatter.LooksUpNames(directory_listed)) {
      source_.look_up = formatter.StartLookUp(source_.entry->name_field);
      asked_.push_back(source_.look_up->has_key ? std::string(source_.look_up->key.data(), 11)
                                                : "");
    }
    return formatter.FormatLine(source_);
  }

  void Links(LinkKind mode, bool members_all) {
    settings_.LinkMode = mode;
    settings_.MembersAll = members_all;
  }

  MemoryFileSystem fs_;
  IndexFileLocator locator_{fs_, std::string(kIndexPath), ParseIndexHeader(SmallIndex())};
  std::vector<char> held_;
  SourceLine source_;
  std::vector<std::string> asked_;
  RecordingSideFile side_file_;
  Settings settings_;
};

std::string Red(std::string_view text) {
  return "<em><font color=\"#FF0000\">" + std::string(text) + "</font></em>";
}
std::string Magenta(std::string_view text) {
  return "<em><font color=\"#FF00FF\">" + std::string(text) + "</font></em>";
}
std::string Blue(std::string_view text) {
  return "<em><font color=\"#0000FF\">" + std::string(text) + "</font></em>";
}
std::string Navy(std::string_view text) {
  return "<em><font color=\"#000080\">" + std::string(text) + "</font></em>";
}
std::string Link(std::string_view href, std::string_view text) {
  return Red("<a href=\"" + std::string(href) + "\">" + std::string(text) + "</a>");
}
std::string Repeated(std::string_view text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Columns 22 and 32 hold "|", which begins the date and the description pieces.
const std::string kReadmeLine = "README.TXT      12345|01-02-93 |A readme file";
const std::string kRestOfReadme =
    "  " + Magenta("    12345") + "|" + Blue("01-02-93 ") + "|" + Navy("A readme file");
const std::string kPlainReadme = Red("README.TXT");
const std::string kFtpReadme = Link("ftp://ftp.example.com/C/BBS/FILES/README.TXT", "README.TXT");
const std::string kUrlReadme =
    Link("http://files.example.com/get/C/BBS/FILES/README.TXT", "README.TXT");

TEST_F(EntryFormatterTest, LinkDecisionTable) {
  struct Row {
    LinkKind mode;
    bool members_all;
    bool directory_listed;
    bool looked_up;
    std::string name_piece;
  };
  const std::vector<Row> rows = {
      {LinkKind::kFtp, true, false, true, kFtpReadme},
      {LinkKind::kFtp, false, true, true, kFtpReadme},
      {LinkKind::kFtp, false, false, false, kPlainReadme},
      {LinkKind::kUrl, true, false, true, kUrlReadme},
      {LinkKind::kUrl, false, true, false, kPlainReadme},
      {LinkKind::kUrl, false, false, false, kPlainReadme},
      {LinkKind::kNo, true, false, false, kPlainReadme},
      {LinkKind::kNo, false, true, false, kPlainReadme},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(row.mode) << ", all "
                                      << row.members_all << ", listed " << row.directory_listed);
    asked_.clear();
    side_file_.pieces.clear();
    Links(row.mode, row.members_all);
    EXPECT_EQ(Format(kReadmeLine, row.directory_listed), row.name_piece + kRestOfReadme);
    EXPECT_EQ(asked_,
              row.looked_up ? std::vector<std::string>{"README  TXT"} : std::vector<std::string>{});
    const bool url_link = row.name_piece == kUrlReadme;
    EXPECT_EQ(side_file_.pieces,
              url_link ? std::vector<std::string>{kUrlReadme} : std::vector<std::string>{});
  }
}

TEST_F(EntryFormatterTest, AFileTheIndexDoesNotKnowIsNotLinked) {
  for (LinkKind mode : {LinkKind::kFtp, LinkKind::kUrl}) {
    Links(mode, true);
    EXPECT_EQ(Format("UNKNOWN.TXT 1"),
              Red("UNKNOWN.TXT") + " " + Magenta("1") + " " + Blue("") + " " + Navy(""));
  }
  EXPECT_EQ(asked_, (std::vector<std::string>{"UNKNOWN TXT", "UNKNOWN TXT"}));
  EXPECT_TRUE(side_file_.pieces.empty());
}

TEST_F(EntryFormatterTest, PlainTextLines) {
  for (const std::string line : {"", "A", "AB", " starts with a blank", "   "}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Format(line), Navy(line));
  }
  EXPECT_EQ(Format(" <b>&\"'"), Navy(" &lt;b&gt;&amp;&quot;'"));
  // Box art and code page 437 letters as the references of their glyphs.
  EXPECT_EQ(Format(" \xDA\xC4\xC4\xBF Sm\x86 spel f\x94r \x99rebro"),
            Navy(" &#9484;&#9472;&#9472;&#9488; Sm&#229; spel f&#246;r &#214;rebro"));
}

// Every column of an entry stays where the listing has it: the blanks that end the name field
// follow the name piece, and the bytes in columns 22 and 32 open the date and description
// pieces (a blank where the line is shorter).
TEST_F(EntryFormatterTest, FileEntriesKeepTheirColumns) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ABC", Red("ABC") + Magenta("") + " " + Blue("") + " " + Navy("")},
      {"A           123",
       Red("A") + std::string(11, ' ') + Magenta("123") + " " + Blue("") + " " + Navy("")},
      {"ABCDEFG.ZIP 123",
       Red("ABCDEFG.ZIP") + " " + Magenta("123") + " " + Blue("") + " " + Navy("")},
      {"ABCDEFGH.ZIP123", Red("ABCDEFGH.ZIP") + Magenta("123") + " " + Blue("") + " " + Navy("")},
      {"ABCDE.TXT          12 01-01-99  Short name",
       Red("ABCDE.TXT") + "   " + Magenta("       12") + " " + Blue("01-01-99 ") + " " +
           Navy("Short name")},
      // A heading that starts in column 1 is cut as an entry and loses no letter.
      {"Birmingham Telecommunications files",
       Red("Birmingham T") + Magenta("elecommun") + "i" + Blue("cations f") + "i" + Navy("les")},
      {"SHORT.ZIP   1234567Z",
       Red("SHORT.ZIP") + "   " + Magenta("1234567Z") + " " + Blue("") + " " + Navy("")},
      {"ENDS.ZIP    12345678Z",
       Red("ENDS.ZIP") + "    " + Magenta("12345678Z") + " " + Blue("") + " " + Navy("")},
      {"AT22.ZIP    123456789Q",
       Red("AT22.ZIP") + "    " + Magenta("123456789") + "Q" + Blue("") + " " + Navy("")},
      {"AT32.ZIP    123456789<01-01-99 &x", Red("AT32.ZIP") + "    " + Magenta("123456789") +
                                                "&lt;" + Blue("01-01-99 ") + "&amp;" + Navy("x")},
      {"\tTAB.ZIP    x",
       Red("\tTAB.ZIP") + "    " + Magenta("x") + " " + Blue("") + " " + Navy("")},
      {"A&B.TXT     <1>&\"2\"  |\"a\" & bc |R&D <script>",
       Red("A&amp;B.TXT") + "     " + Magenta("&lt;1&gt;&amp;&quot;2&quot;  ") + "|" +
           Blue("&quot;a&quot; &amp; bc ") + "|" + Navy("R&amp;D &lt;script&gt;")},
      // Bytes of 128 or more, in every piece, count one column each.
      {"F\x99R.ZIP         12345 01-02-93  Spel f\x94r sm\x86 barn",
       Red("F&#214;R.ZIP") + "     " + Magenta("    12345") + " " + Blue("01-02-93 ") + " " +
           Navy("Spel f&#246;r sm&#229; barn")},
      {"AT22.ZIP    \x9B\x9C 123,45\xB3" + std::string(9, '\xC4') + "\xBA\xDB",
       Red("AT22.ZIP") + "    " + Magenta("&#162;&#163; 123,45") + "&#9474;" +
           Blue(Repeated("&#9472;", 9)) + "&#9553;" + Navy("&#9608;")},
      // A box-art heading in column 1 is cut as an entry and keeps every glyph.
      {"\xC9" + std::string(36, '\xCD') + "\xBB",
       Red("&#9556;" + Repeated("&#9552;", 11)) + Magenta(Repeated("&#9552;", 9)) + "&#9552;" +
           Blue(Repeated("&#9552;", 9)) + "&#9552;" + Navy(Repeated("&#9552;", 5) + "&#9559;")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Format(c.line), c.expected);
  }
}

// The index's directory loses every ":" and has "\" turned into "/"; in the href every byte
// that is not plain in a URL path is percent-encoded, so that "#" and "%" reach the file and no
// piece can start a scheme, and "&" is written "&amp;". FtpHost, UrlBase and the link text are
// only escaped.
TEST_F(EntryFormatterTest, LinksReachTheFile) {
  struct Case {
    LinkKind mode;
    std::string url_base;
    std::string line;
    std::string name_piece;
  };
  const std::vector<Case> cases = {
      {LinkKind::kFtp, "", "two.zip", Link("ftp:// ftp.r&amp;d.com /D/AB/C/two.zip", "two.zip")},
      {LinkKind::kFtp, "", "WEIRD.ZIP",
       Link("ftp:// ftp.r&amp;d.com /C/R&amp;D/%3Cx%3E/WEIRD.ZIP", "WEIRD.ZIP")},
      {LinkKind::kFtp, "", "#1WOLF3D.ARJ",
       Link("ftp:// ftp.r&amp;d.com /G/MY%20GAMES/%231WOLF3D.ARJ", "#1WOLF3D.ARJ")},
      {LinkKind::kFtp, "", "100%.ZIP",
       Link("ftp:// ftp.r&amp;d.com /C/P%25CT/100%25.ZIP", "100%.ZIP")},
      {LinkKind::kFtp, "", "F&F.ARC",
       Link("ftp:// ftp.r&amp;d.com /C/ART/%8F/F&amp;F.ARC", "F&amp;F.ARC")},
      {LinkKind::kUrl, "", ":alert().foo", Link("Javascript%3Aalert().foo", ":alert().foo")},
      {LinkKind::kUrl, " http://x/?a=1&b= ", "F&F.ARC",
       Link("http://x/?a=1&amp;b=C/ART/%8F/F&amp;F.ARC", "F&amp;F.ARC")},
      // A byte of 128 or more is looked up as it is (only a to z are upper-cased), is
      // percent-encoded in the href and shows as its glyph.
      {LinkKind::kFtp, "", "F\x99R.ZIP",
       Link("ftp:// ftp.r&amp;d.com /C/ART/%8F/F%99R.ZIP", "F&#214;R.ZIP")},
      {LinkKind::kFtp, "", "f\x99r.zip",
       Link("ftp:// ftp.r&amp;d.com /C/ART/%8F/f%99r.zip", "f&#214;r.zip")},
      {LinkKind::kFtp, "", "F\x94R.ZIP", Red("F&#246;R.ZIP")},
  };
  settings_.FtpHost = " ftp.r&d.com ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Links(c.mode, true);
    settings_.UrlBase = c.url_base;
    EXPECT_EQ(Format(c.line), c.name_piece + Magenta("") + " " + Blue("") + " " + Navy(""));
  }
}

TEST_F(EntryFormatterTest, UrlLinksGoToTheSideFileAsWrittenIntoThePage) {
  Links(LinkKind::kUrl, true);
  settings_.UrlBase = " http://x/?a=1&b= ";
  Format("TWO.ZIP");
  Format("#1WOLF3D.ARJ");
  Format("F\x99R.ZIP");
  const std::string two = Link("http://x/?a=1&amp;b=D/AB/C/TWO.ZIP", "TWO.ZIP");
  const std::string wolf = Link("http://x/?a=1&amp;b=G/MY%20GAMES/%231WOLF3D.ARJ", "#1WOLF3D.ARJ");
  const std::string letters = Link("http://x/?a=1&amp;b=C/ART/%8F/F%99R.ZIP", "F&#214;R.ZIP");
  EXPECT_EQ(side_file_.pieces, (std::vector<std::string>{two, wolf, letters}));
  EXPECT_EQ(Format("TWO.ZIP").substr(0, two.size()), two);
}

// The longest lines, of the bytes that become the most in a page, fit the room of their body
// line: a new formatter's buffer is just that room, which the sanitizers hold it to.
TEST_F(EntryFormatterTest, TheLongestLinesFitTheRoomOfTheirBodyLine) {
  Links(LinkKind::kUrl, true);
  // UrlBase is only HTML-escaped: its bytes of 128 or more stand as they are.
  settings_.UrlBase = "http://files.example.com/" + std::string(40, '\xC4');
  const std::string base = settings_.UrlBase;
  const auto box = [](size_t count) { return Repeated("&#9472;", count); };
  const std::string rest = Magenta(box(9)) + box(1) + Blue(box(9)) + box(1) + Navy(box(47));
  EXPECT_EQ(Format(" " + std::string(78, '\xC4')), Navy(" " + box(78)));
  EXPECT_EQ(Format(std::string(79, '\xC4')), Red(box(12)) + rest);
  EXPECT_EQ(Format("F\x99R.ZIP     " + std::string(67, '\xC4')),
            Link(base + "C/ART/%8F/F%99R.ZIP", "F&#214;R.ZIP") + "     " + rest);
}

// The call that writes a body line also tells what went into it: the cut, the name as shown,
// the link path with the index's record and directory, and the name's slot in the index.
TEST_F(EntryFormatterTest, TellsWhatALineBecame) {
  Links(LinkKind::kFtp, true);
  EntryFormatter formatter(settings_, locator_, side_file_);
  const FormattedLine readme = FormatWith(formatter, kReadmeLine);
  EXPECT_EQ(readme.body, kFtpReadme + kRestOfReadme);
  EXPECT_EQ(readme.line.text, kReadmeLine);
  ASSERT_TRUE(readme.line.entry.has_value());
  EXPECT_EQ(readme.line.entry->description, "A readme file");
  EXPECT_EQ(readme.name, "README.TXT");
  EXPECT_EQ(readme.link.path, "C/BBS/FILES/");
  EXPECT_EQ(readme.link.record, 0);
  EXPECT_EQ(readme.link.directory, "C:\\BBS\\FILES\\");
  const uint32_t readme_slot = readme.link.name_slot;

  const FormattedLine two = FormatWith(formatter, "two.zip     1");
  EXPECT_EQ(two.name, "two.zip");
  EXPECT_EQ(two.link.path, "D/AB/C/");
  EXPECT_EQ(two.link.record, 1);
  EXPECT_EQ(two.link.directory, "D:\\A:B\\C:\\");
  EXPECT_NE(two.link.name_slot, readme_slot);
  EXPECT_EQ(FormatWith(formatter, "readme.txt").link.name_slot, readme_slot);

  const FormattedLine unknown = FormatWith(formatter, "UNKNOWN.TXT 1");
  EXPECT_EQ(unknown.name, "UNKNOWN.TXT");
  EXPECT_EQ(unknown.link.path, "");
  EXPECT_EQ(unknown.link.record, -1);

  const FormattedLine plain = FormatWith(formatter, " plain text");
  EXPECT_FALSE(plain.line.entry.has_value());
  EXPECT_EQ(plain.name, "");
  EXPECT_EQ(plain.link.record, -1);
  EXPECT_EQ(plain.body, Navy(" plain text"));
}

// "listora.x" is written from its first byte and never shortened, once a page is done, at the
// end and when a run stops: each time as writing every piece over it would leave it.
TEST(SideFileOnDiskTest, AShorterPieceLeavesTheTailOfALongerOne) {
  MemoryFileSystem fs;
  fs.Add("listora.x", "an old and much longer content");
  SideFileOnDisk side_file(fs);
  side_file.Overwrite("<a>long piece</a>");
  side_file.Overwrite("<a>x</a>");
  EXPECT_EQ(fs.Bytes("listora.x"), "an old and much longer content");
  side_file.Flush();
  EXPECT_EQ(fs.Bytes("listora.x"), "<a>x</a>piece</a>onger content");
  side_file.Overwrite("<a>yy</a>");
  side_file.Close();
  EXPECT_EQ(fs.Bytes("listora.x"), "<a>yy</a>iece</a>onger content");
  {
    SideFileOnDisk stopped(fs);
    stopped.Overwrite("<a>z</a>");
  }
  EXPECT_EQ(fs.Bytes("listora.x"), "<a>z</a>>iece</a>onger content");
}

}  // namespace
}  // namespace listora
