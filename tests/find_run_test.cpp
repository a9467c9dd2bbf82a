// Runs with --find on the board of html_fixtures.h: the index page gains its line to the search
// page, dovfind.js holds every file of the pages as written out here by hand from the data
// format, the pages are those of a run without the option, and every run removes an old search
// page and its data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

constexpr std::string_view kWeb = "drive_c/web/";

Board FtpBoard() {
  Board board = HtmlBoard();
  board.config.ftp_host = "files&more.example.org";
  board.config.web_base = "www.example.org";
  board.config.link_mode = "FTP";
  board.config.conf_select = "1-3";
  return board;
}

// The index rows of pages 1, 2, 5 and 6 (DIR3 skipped, MISSING without a text).
std::vector<std::string> IndexRows() {
  return Join(
      {IndexRow("GENERAL", "http://www.example.org/DERIR1.HTM", "NEW UPLOADS &amp; &lt;MISC&gt;"),
       IndexRow("GENERAL", "http://www.example.org/DERIR2.HTM", "UTILITIES"),
       IndexRow("GAMES &amp; FUN", "http://www.example.org/DERIR5.HTM", ""),
       IndexRow("GAMES &amp; FUN", "http://www.example.org/DERIR6.HTM",
                "GAMES AND DEMOS: 35 CHARACTERS LONG")});
}

// The data of the pages: DIR1 linked (in the members list), DIR2 not, DIR4 without a file,
// DIR5 linked where the index knows the name. Days are counted from 1970-01-01 in base 36.
std::vector<std::string> FindDataLines() {
  const std::string ftp = "ftp://files&more.example.org/";
  const std::string dots(38, '.');
  return {// FILE1 with its continuation line, 1STFILE and README each in a folder of their own
          // ("<" and ">" percent-encoded, "&" as it is), ABC not in the index. "ab" is too short.
          // The dates are MM-DD-YY, the form the page makes from the day.
          "dovfind.d(1,\"NEW UPLOADS & <MISC>\",\"GENERAL\",\""
          "12345||71o|FILE1.ZIP|First <b>file</b> & \\\"more\\\" second line & more|+" +
              ftp +
              "C/FILES/UPLOADS/|"
              "512||8gc|1STFILE.TXT|Starts with a digit|+" +
              ftp +
              "C/FILES/|"
              "100||7dj|readme.txt|Lower-case name|+" +
              ftp +
              "D/R&D/%3CNEW%3E/|"
              "||-|ABC||-|\");",
          // 79 is 2079, 80 is 1980; "X tail of a" and the box-art line name no file; the "#" in
          // column 32 ends LAST.ZIP's date.
          "dovfind.d(2,\"UTILITIES\",\"GENERAL\",\""
          "7979||uv5|UTIL79.ZIP|79 bytes:" +
              dots +
              "||"
              "8080||2zk|UTIL80.ZIP|80 bytes:" +
              dots +
              "||"
              "10000||8gd|UTIL100.ZIP|100 bytes" +
              dots +
              "||"
              "1||868|LAST.ZIP|end||\");",
          // DIR4's page has no file.
          "dovfind.d(5,\"\",\"GAMES & FUN\",\"\");",
          // A<B>&C".ZIP holds bytes that DOS forbids in a name.
          "dovfind.d(6,\"GAMES AND DEMOS: 35 CHARACTERS LONG\",\"GAMES & FUN\",\""
          "4096||a9l|NOTFOUND.ZIP|Twelve-byte name, not indexed||"
          "2048||akl|ZOO.ARC|Zoo archive|+" +
              ftp + "E/ARCHIVE/|\");",
          "dovfind.done(10);"};
}

TEST(FindRunTest, WritesTheSearchPageItsDataAndTheIndexLine) {
  TempFolder plain;
  TempFolder folder;
  const Board board = FtpBoard();
  WriteHtmlBoard(plain, board);
  WriteHtmlBoard(folder, board);
  ASSERT_EQ(RunListora(plain.path()).exit_status, 0);

  const RunResult run = RunListora(folder.path(), {"--find"});

  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> head = IndexHead(24, "TEST BOARD");
  head.insert(
      head.begin() + 7,
      "<p align=\"center\"><a href=\"dovfind.htm\">Search all files and new uploads</a></p>");
  EXPECT_EQ(*folder.Get(std::string(kWeb) + "dovora.htm"),
            CrLf(Join({head, IndexRows(), IndexEnd()})));

  const std::vector<std::string> data = CrLfLines(*folder.Get(std::string(kWeb) + "dovfind.js"));
  ASSERT_EQ(data.size(), 6U);
  EXPECT_TRUE(data[0].starts_with("dovfind.cp437(\"\\u00c7\\u00fc")) << data[0];
  EXPECT_EQ(std::vector<std::string>(data.begin() + 1, data.end()), FindDataLines());

  const std::string page = *folder.Get(std::string(kWeb) + "dovfind.htm");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n")) << page.substr(0, 100);
  EXPECT_NE(page.find("<title>TEST BOARD File Search</title>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<script src=\"dovfind.js\""), std::string::npos);
  EXPECT_NE(page.find("<table id=\"results\">"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</html>\r\n"));
  for (const char c : page) ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << +c;

  // The pages are those of a run without the option; nothing else is left in HtmlDir.
  std::vector<std::string> pages;
  for (const std::string& file : folder.Files()) {
    if (!file.starts_with(kWeb)) continue;
    pages.push_back(file);
    if (file.find("DERIR") != std::string::npos) {
      EXPECT_EQ(folder.Get(file), plain.Get(file));
    }
  }
  const std::string web(kWeb);
  EXPECT_EQ(pages,
            (std::vector<std::string>{web + "DERIR1.HTM", web + "DERIR2.HTM", web + "DERIR5.HTM",
                                      web + "DERIR6.HTM", web + "dovfind.htm", web + "dovfind.js",
                                      web + "dovora.htm"}));
}

TEST(FindRunTest, ARunWithoutTheOptionRemovesAnOldSearchPage) {
  TempFolder folder;
  WriteHtmlBoard(folder, FtpBoard());
  folder.Put(std::string(kWeb) + "dovfind.htm", "old\r\n");
  folder.Put(std::string(kWeb) + "DOVFIND.JS", "an old one in capitals");
  folder.Put(std::string(kWeb) + "notes.txt", "kept");

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  for (const char* gone : {"dovfind.htm", "DOVFIND.JS"}) {
    EXPECT_FALSE(folder.Exists(std::string(kWeb) + gone)) << gone;
  }
  EXPECT_TRUE(folder.Exists(std::string(kWeb) + "notes.txt"));
  EXPECT_EQ(folder.Get(std::string(kWeb) + "dovora.htm")->find("dovfind"), std::string::npos);
}

// The data file cannot be created (a folder has its name): a numbered stop, as for the index
// page, and no search page.
TEST(FindRunTest, DataThatCannotBeWrittenStopsTheRun) {
  TempFolder folder;
  WriteHtmlBoard(folder, FtpBoard());
  folder.MakeFolder(std::string(kWeb) + "dovfind.js");

  const RunResult run = RunListora(folder.path(), {"--find"});

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 75)) << run.out;
  EXPECT_NE(run.out.find("Error in Line Number : 1400"), std::string::npos) << run.out;
  EXPECT_FALSE(folder.Exists(std::string(kWeb) + "dovfind.htm"));
  for (const std::string& file : folder.Files()) EXPECT_EQ(file.find(".tmp"), std::string::npos);
}

}  // namespace
}  // namespace listora_test
