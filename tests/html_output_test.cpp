// Whole runs on the sample board of html_fixtures.h in the three link modes: every directory
// page, the index page, the debug log and the side file are compared byte for byte with files
// written out by hand from the page, entry and index formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

enum class Links { kNone, kFtp, kUrl };

// FtpHost "files&more.example.org" and UrlBase "http://dl.example.org/get?a=1&p=" as they
// stand in an href.
constexpr std::string_view kFtpPrefix = "ftp://files&amp;more.example.org/";
constexpr std::string_view kUrlPrefix = "http://dl.example.org/get?a=1&amp;p=";

// The name piece of an indexed file: `location` is its FileLocation as it stands in the page.
std::string IndexedName(Links links, std::string_view location, std::string_view name) {
  const std::string target = std::string(location) + std::string(name);
  if (links == Links::kFtp) return LinkedName(std::string(kFtpPrefix) + target, name);
  if (links == Links::kUrl) return LinkedName(std::string(kUrlPrefix) + target, name);
  return UnlinkedName(name);
}

// DIR1.TXT after its two header lines (the first of them 150 bytes of 196).
std::vector<std::string> Dir1Body(Links links) {
  return {IndexedName(links, "C/FILES/UPLOADS/", "FILE1.ZIP") +
              EntryFields(3, "    12345", " 01-02-95",
                          "First &lt;b&gt;file&lt;/b&gt; &amp; &quot;more&quot;"),
          PlainLine(Blanks(32) + "second line &amp; more"),
          IndexedName(links, "C/FILES/", "1STFILE.TXT") +
              EntryFields(1, "      512", " 12-31-99", "Starts with a digit"),
          IndexedName(links, "D/R&amp;D/%3CNEW%3E/", "readme.txt") +
              EntryFields(2, "      100", " 03-04-96", "Lower-case name"),
          PlainLine(""),
          PlainLine("ab"),
          UnlinkedName("ABC") + EntryFields(0, "", "", "")};
}

// DIR2.TXT: its 79-byte line is one line; its 80-byte line goes on with byte 80 as a line of
// its own; its 100-byte line with bytes 80 to 100, which read as an entry; bytes of 128 and
// more show as their code page 437 glyphs; the bytes in columns 22 and 32 open the date and
// description pieces.
std::vector<std::string> Dir2Body() {
  const std::string dots(38, '.');
  return {
      UnlinkedName("UTIL79.ZIP") + EntryFields(2, "     7979", " 07-09-79", "79 bytes:" + dots),
      UnlinkedName("UTIL80.ZIP") + EntryFields(2, "     8080", " 08-08-80", "80 bytes:" + dots),
      PlainLine("X"),
      UnlinkedName("UTIL100.ZIP") + EntryFields(1, "    10000", " 01-01-00", "100 bytes" + dots),
      UnlinkedName("X tail of a") + EntryFields(1, "long line", "", ""),
      PlainLine("   &#9474; box &#9552;&#9552; drawing"),
      PlainLine("  Notes: a&lt;b &amp; c&gt;d &quot;q&quot;"),
      UnlinkedName("LAST.ZIP") + EntryFields(4, "        1", " 01-01-99", "end", "|", "#")};
}

std::vector<std::string> Dir3Body() {
  return {UnlinkedName("SKIP.ZIP") +
          EntryFields(4, "       10", " 02-02-02", "Only in runs without a skip list")};
}

// DIR4.TXT holds its two header lines only.
std::vector<std::string> Dir4Body() { return {PlainLine("")}; }

std::vector<std::string> Dir5Body(Links links) {
  return {UnlinkedName("A&lt;B&gt;&amp;C&quot;.ZIP") +
              EntryFields(1, "      777", " 05-05-05", "Name with &lt;&amp;&quot;&gt;"),
          UnlinkedName("NOTFOUND.ZIP") +
              EntryFields(0, "     4096", " 06-06-06", "Twelve-byte name, not indexed"),
          IndexedName(links, "E/ARCHIVE/", "ZOO.ARC") +
              EntryFields(5, "     2048", " 07-07-07", "Zoo archive")};
}

// Description lines: D characters centred with (40 - D) / 2 blanks rounded half to even.
const std::string kDescription1 = DescriptionLine(10, "NEW UPLOADS &amp; &lt;MISC&gt;", 10);
const std::string kDescription2 = DescriptionLine(16, "UTILITIES", 15);
const std::string kDescription3 = DescriptionLine(14, "SKIPPED &quot;DIR&quot;", 13);
const std::string kDescription5 = DescriptionLine(20, "", 20);
const std::string kDescription6 = DescriptionLine(2, "GAMES AND DEMOS: 35 CHARACTERS LONG", 3);

std::string Page(std::string_view name_line, std::string_view description_line, bool members_only,
                 const std::vector<std::string>& body) {
  return CrLf(Join({PageHeader(name_line, description_line, members_only), body}));
}

// "dirlist.$$$" as the debug log copies it.
std::vector<std::string> DirectoryList() {
  return {PadTo("C:\\PCB\\TXT\\DIR1.TXT", 39) + PadTo("NEW UPLOADS & <MISC>", 40) + "General",
          PadTo("C:\\PCB\\TXT\\DIR2.TXT", 39) + PadTo("UTILITIES", 40) + "General",
          PadTo("C:\\PCB\\TXT\\DIR3.TXT", 39) + PadTo("SKIPPED \"DIR\"", 40) +
              "Tools & <Utils> \"New\"",
          PadTo("C:\\PCB\\TXT\\MISSING.TXT", 39) + PadTo("GONE", 40) + "Tools & <Utils> \"New\"",
          PadTo("C:\\PCB\\TXT\\DIR4.TXT", 39) + Blanks(40) + "Games & Fun",
          PadTo("C:\\PCB\\TXT\\DIR5.TXT", 39) + PadTo("GAMES AND DEMOS: 35 CHARACTERS LONG", 40) +
              "Games & Fun",
          Blanks(79)};
}

// "contents.$$$" lines: description to column 69, page digits to column 79, conference name.
const std::string kContents1 = PadTo("NEW UPLOADS & <MISC>", 69) + PadTo("1", 10) + "GENERAL";
const std::string kContents2 = PadTo("UTILITIES", 69) + PadTo("2", 10) + "GENERAL";
const std::string kContents5 = Blanks(69) + PadTo("5", 10) + "GAMES & FUN";
const std::string kContents6 =
    PadTo("GAMES AND DEMOS: 35 CHARACTERS LONG", 69) + PadTo("6", 10) + "GAMES & FUN";

// The four index rows of a run with the skip list, `web` being WebBase as it stands in a link.
std::vector<std::string> IndexRowsWithSkipList(const std::string& web) {
  return Join(
      {IndexRow("GENERAL", "http://" + web + "/DERIR1.HTM", "NEW UPLOADS &amp; &lt;MISC&gt;"),
       IndexRow("GENERAL", "http://" + web + "/DERIR2.HTM", "UTILITIES"),
       IndexRow("GAMES &amp; FUN", "http://" + web + "/DERIR5.HTM", ""),
       IndexRow("GAMES &amp; FUN", "http://" + web + "/DERIR6.HTM",
                "GAMES AND DEMOS: 35 CHARACTERS LONG")});
}

// The debug log from the board section on, for a run that converts DIR1, DIR2, DIR4, DIR5.
std::vector<std::string> DebugLogFromBoardSection(const std::string& bbs_name) {
  return Join({{"", "====== PCBOARD DAT VARIABLES ======", "GenDir$= ", "BBSName$= " + bbs_name,
                "Cnames$= C:\\PCB\\CNAMES", "", "====== Number of Conferences ======",
                "NumOfConferences=  3", "", "====== dirlist.$$$ ======"},
               DirectoryList(),
               {"", "====== File text listings being processed ======",
                "C:\\PCB\\TXT\\DIR1.TXT - C:\\WEB\\DERIR1.HTM",
                "C:\\PCB\\TXT\\DIR2.TXT - C:\\WEB\\DERIR2.HTM",
                "C:\\PCB\\TXT\\DIR4.TXT - C:\\WEB\\DERIR5.HTM",
                "C:\\PCB\\TXT\\DIR5.TXT - C:\\WEB\\DERIR6.HTM", "",
                "====== CONTENTS PAGE ======", kContents1, kContents2, kContents5, kContents6, "",
                "====== PCBOARD.DAT ======", "Lines in file: 94", "Line 31: C:\\PCB\\CNAMES",
                "Line 94: " + bbs_name}});
}

const std::string kLastPageScreen = PageScreen("C:\\PCB\\TXT\\DIR5.TXT", "C:\\WEB\\DERIR6.HTM");

// FTP links for the directories of the members list (DIR1 and DIR5); DIR3 skipped, MISSING
// without a text, so pages 1, 2, 5 and 6; old pages of any letter case removed first.
TEST(HtmlOutputTest, FtpRunWritesEveryPageTheIndexAndTheLog) {
  TempFolder folder;
  Board board = HtmlBoard();
  board.bbs_name = "The \"Q&A\" BBS";  // 13 characters
  board.config.html_dir = "c:\\Web";
  board.config.ftp_host = "files&more.example.org";
  board.config.web_base = "www.example.org/r&d";
  board.config.link_mode = "FTP";
  board.config.conf_select = "1-3";
  board.config.debug_switch = "DEBUG ON";
  WriteHtmlBoard(folder, board);
  for (const char* old : {"DERIR9.HTM", "derir3.htm", "Derir.Htm", "DOVORA.HTM", "DERIR1.HTML",
                          "XDERIR1.HTM", "notes.txt", "DERIR12.HTM.bak", "DERIR8.HTM/keep.txt"}) {
    folder.Put("drive_c/web/" + std::string(old), "old\r\n");
  }
  folder.Put("listora.x", "left by an earlier run");
  const FileMap before = ReadAll(folder);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, kLastPageScreen);
  const std::string name_line = "=" + Blanks(32) + "The &quot;Q&amp;A&quot; BBS" + Blanks(33) + "=";
  const std::string index =
      CrLf(Join({IndexHead(23, "The &quot;Q&amp;A&quot; BBS"),
                 IndexRowsWithSkipList("www.example.org/r&amp;d"), IndexEnd()}));
  const std::string debug_log =
      CrLf(Join({{"====== listora.cfg ======"},
                 board.config.Lines(),
                 {"", "====== clist.$$$======", "1-3", "",
                  "====== skip directory contents ======", "  c:\\pcb\\txt\\dir3.txt  ",
                  "C:\\PCB\\TXT\\DIR 2.TXT", "", "====== Conference Groups ======", " 1 "},
                 DebugLogFromBoardSection("The \"Q&A\" BBS")}));
  ExpectFolderAfterRun(
      folder, before,
      {"drive_c/web/DERIR9.HTM", "drive_c/web/derir3.htm", "drive_c/web/Derir.Htm",
       "drive_c/web/DOVORA.HTM"},
      {{"drive_c/web/DERIR1.HTM", Page(name_line, kDescription1, false, Dir1Body(Links::kFtp))},
       {"drive_c/web/DERIR2.HTM", Page(name_line, kDescription2, true, Dir2Body())},
       {"drive_c/web/DERIR5.HTM", Page(name_line, kDescription5, true, Dir4Body())},
       {"drive_c/web/DERIR6.HTM", Page(name_line, kDescription6, false, Dir5Body(Links::kFtp))},
       {"drive_c/web/dovora.htm", index},
       {"debug.htm", debug_log}});
}

// URL links for every indexed file (MembersFile ALL); "listora.x" keeps the last name piece
// (ZOO.ARC) over the tail of the longest earlier one (readme.txt).
TEST(HtmlOutputTest, UrlRunLinksEveryIndexedFileAndLeavesTheSideFile) {
  TempFolder folder;
  Board board = HtmlBoard();
  board.bbs_name = "Night Owls";  // 10 characters
  board.config.skip_lines = " 2";
  board.config.members_file = "ALL";
  board.config.web_base = "www.example.org ";
  board.config.url_base = "  http://dl.example.org/get?a=1&p=  ";
  board.config.link_mode = "url";
  board.config.debug_switch = "debug on";
  WriteHtmlBoard(folder, board);
  const FileMap before = ReadAll(folder);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, kLastPageScreen);
  const std::string name_line = "=" + Blanks(33) + "Night Owls" + Blanks(34) + "=";
  const std::string index = CrLf(
      Join({IndexHead(24, "Night Owls"), IndexRowsWithSkipList("www.example.org "), IndexEnd()}));
  const std::string debug_log = CrLf(Join(
      {{"", "====== Conference Groups ======", " 0 "}, DebugLogFromBoardSection("Night Owls")}));
  const std::string last = IndexedName(Links::kUrl, "E/ARCHIVE/", "ZOO.ARC");
  const std::string longest = IndexedName(Links::kUrl, "D/R&amp;D/%3CNEW%3E/", "readme.txt");
  const std::string side_file = last + longest.substr(last.size());
  ExpectFolderAfterRun(
      folder, before, {},
      {{"drive_c/web/DERIR1.HTM", Page(name_line, kDescription1, false, Dir1Body(Links::kUrl))},
       {"drive_c/web/DERIR2.HTM", Page(name_line, kDescription2, false, Dir2Body())},
       {"drive_c/web/DERIR5.HTM", Page(name_line, kDescription5, false, Dir4Body())},
       {"drive_c/web/DERIR6.HTM", Page(name_line, kDescription6, false, Dir5Body(Links::kUrl))},
       {"drive_c/web/dovora.htm", index},
       {"debug.htm", debug_log},
       {"listora.x", side_file}});
}

// Link mode lines that link nothing: NO; URL with a members list; a keyword with a trailing
// blank. No skip list ("none"), so DIR3 gets page 3; the members list marks pages 2, 3 and 5.
class UnlinkedRunTest : public testing::TestWithParam<const char*> {};

TEST_P(UnlinkedRunTest, WritesTheSamePagesWithoutAnyLink) {
  TempFolder folder;
  Board board = HtmlBoard();
  board.bbs_name = "Sky <Port>!";  // 11 characters
  board.config.skip_file = "none";
  board.config.web_base = "www.example.org";
  board.config.url_base = "http://dl.example.org/";
  board.config.link_mode = GetParam();
  WriteHtmlBoard(folder, board);
  folder.Put("debug.htm", "old log\r\n");
  const FileMap before = ReadAll(folder);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, kLastPageScreen);
  const std::string name_line = "=" + Blanks(32) + "Sky &lt;Port&gt;!" + Blanks(33) + "=";
  const std::string web = "http://www.example.org/DERIR";
  const std::string index =
      CrLf(Join({IndexHead(24, "Sky &lt;Port&gt;!"),
                 IndexRow("GENERAL", web + "1.HTM", "NEW UPLOADS &amp; &lt;MISC&gt;"),
                 IndexRow("GENERAL", web + "2.HTM", "UTILITIES"),
                 IndexRow("TOOLS &amp; &lt;UTILS&gt; &quot;NEW&quot;", web + "3.HTM",
                          "SKIPPED &quot;DIR&quot;"),
                 IndexRow("GAMES &amp; FUN", web + "5.HTM", ""),
                 IndexRow("GAMES &amp; FUN", web + "6.HTM", "GAMES AND DEMOS: 35 CHARACTERS LONG"),
                 IndexEnd()}));
  ExpectFolderAfterRun(
      folder, before, {},
      {{"drive_c/web/DERIR1.HTM", Page(name_line, kDescription1, false, Dir1Body(Links::kNone))},
       {"drive_c/web/DERIR2.HTM", Page(name_line, kDescription2, true, Dir2Body())},
       {"drive_c/web/DERIR3.HTM", Page(name_line, kDescription3, true, Dir3Body())},
       {"drive_c/web/DERIR5.HTM", Page(name_line, kDescription5, true, Dir4Body())},
       {"drive_c/web/DERIR6.HTM", Page(name_line, kDescription6, false, Dir5Body(Links::kNone))},
       {"drive_c/web/dovora.htm", index}});
}

// Named after the setting, a blank shown as "_" ("FTP_").
INSTANTIATE_TEST_SUITE_P(LinkModes, UnlinkedRunTest, testing::Values("NO", "URL", "FTP "),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                           std::string name = param_info.param;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// No selected conference exists: the directory list holds only its closing line, which takes
// page number 1 and gives no page; the index page has no row and the start-up screen stays.
TEST(HtmlOutputTest, EmptyDirectoryListGivesAnIndexWithoutRows) {
  TempFolder folder;
  Board board = HtmlBoard();
  board.bbs_name = "Night Owls";
  board.config.conf_select = "5";
  WriteHtmlBoard(folder, board);
  const FileMap before = ReadAll(folder);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> screen(12);
  screen[0] = std::string(kBannerRow);
  screen[11] = "Setting up LISTORA, please wait.......";
  EXPECT_EQ(run.out, Lf(screen));
  ExpectFolderAfterRun(
      folder, before, {},
      {{"drive_c/web/dovora.htm", CrLf(Join({IndexHead(24, "Night Owls"), IndexEnd()}))}});
}

// The page file name shown on the page screen is HtmlDir upper-cased + "\DERIR" + digits +
// ".HTM"; past column 80 it goes on at row 19.
TEST(HtmlOutputTest, LongPageNameGoesOnAtRowNineteen) {
  TempFolder folder;
  Board board = HtmlBoard();
  board.config.html_dir = "C:\\" + std::string(70, 'w');
  WriteHtmlBoard(folder, board);
  folder.MakeFolder(HostPathOf(board.config.html_dir));

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out,
            PageScreen("C:\\PCB\\TXT\\DIR5.TXT", "C:\\" + std::string(70, 'W') + "\\DERIR6\n.HTM"));
  EXPECT_TRUE(folder.Exists(HostPathOf(board.config.html_dir) + "/DERIR6.HTM"));
}

struct StopCase {
  std::string label;
  void (*change)(Config&);
  std::string message;  // the one-line message, or empty for the numbered report
  int error_number;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.label; }

class StoppedRunTest : public testing::TestWithParam<StopCase> {};

// Failures around the pages stop the run before any page file holds a line.
TEST_P(StoppedRunTest, ReportsAndWritesNoPage) {
  const StopCase& stop = GetParam();
  TempFolder folder;
  Board board = HtmlBoard();
  stop.change(board.config);
  WriteHtmlBoard(folder, board);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 1);
  if (stop.message.empty()) {
    EXPECT_TRUE(IsErrorReport(run.out, stop.error_number)) << run.out;
  } else {
    EXPECT_EQ(run.out, stop.message + "\n");
  }
  for (const std::string& file : folder.Files()) EXPECT_FALSE(file.starts_with("drive_c/web/"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StoppedRunTest,
    testing::Values(
        // The index header is read in every run, also when nothing is linked.
        StopCase{"IndexMissingInNoMode",
                 [](Config& config) { config.index_file = "C:\\PCB\\NOFILE.IDX"; },
                 "BBS INDEX file not found", 0},
        StopCase{"MembersListMissing",
                 [](Config& config) { config.members_file = "C:\\PCB\\NOBODY.LST"; },
                 "do.lnk file not found", 0},
        // Removing old pages from a missing HtmlDir is no failure; creating the first page is.
        StopCase{"HtmlDirMissing", [](Config& config) { config.html_dir = "C:\\NOWEB"; }, "", 76}),
    [](const testing::TestParamInfo<StopCase>& param_info) { return param_info.param.label; });

}  // namespace
}  // namespace listora_test
