// Runs with --feed on the board of html_fixtures.h: dovnew.xml holds the board's dated files,
// newest first, as written out here by hand from the feed's rules; the index page gains its
// line to the feed (after the search page's with --find, whose head then names the feed);
// every run removes an old feed; and a feed that cannot be written stops the run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

constexpr std::string_view kWeb = "drive_c/web/";
constexpr std::string_view kSearchLine =
    "<p align=\"center\"><a href=\"dovfind.htm\">Search all files and new uploads</a></p>";
constexpr std::string_view kFeedLine =
    "<p align=\"center\"><a href=\"dovnew.xml\" type=\"application/atom+xml\">New uploads as a "
    "feed</a></p>";

Board FtpBoard() {
  Board board = HtmlBoard();
  board.config.ftp_host = "files&more.example.org";
  board.config.web_base = "www.example.org";
  board.config.link_mode = "FTP";
  board.config.conf_select = "1-3";
  return board;
}

// One entry: the file's directory text as its id names it (percent-encoded), its name, link,
// day and the directory's conference and description.
std::vector<std::string> Entry(std::string_view text, std::string_view name, std::string_view link,
                               std::string_view day, std::string_view category,
                               std::string_view summary) {
  return {"<entry>",
          "<title>" + std::string(name) + "</title>",
          "<id>http://www.example.org/dovnew.xml#C%3A%5CPCB%5CTXT%5C" + std::string(text) + "/" +
              std::string(name) + "</id>",
          "<link href=\"" + std::string(link) + "\"/>",
          "<updated>" + std::string(day) + "T00:00:00Z</updated>",
          "<category term=\"" + std::string(category) + "\"/>",
          "<summary type=\"text\">" + std::string(summary) + "</summary>",
          "</entry>"};
}

// Nine dated files: DIR1 linked (in the members list), DIR2 not, DIR5 linked where the index
// knows the name; an unlinked file links its page. Two-digit years 80-99 are 19xx, 00-79 20xx.
std::string ExpectedFeed() {
  const std::string ftp = "ftp://files&amp;more.example.org/";
  const std::string dots(38, '.');
  const std::string utilities = "GENERAL / UTILITIES";
  const std::string uploads = "GENERAL / NEW UPLOADS &amp; &lt;MISC&gt;";
  const std::string games = "GAMES &amp; FUN / GAMES AND DEMOS: 35 CHARACTERS LONG";
  return CrLf(Join({
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<feed xmlns=\"http://www.w3.org/2005/Atom\">",
       "<title>TEST BOARD new files</title>", "<id>http://www.example.org/dovnew.xml</id>",
       "<link rel=\"self\" type=\"application/atom+xml\" "
       "href=\"http://www.example.org/dovnew.xml\"/>",
       "<link rel=\"alternate\" type=\"text/html\" href=\"http://www.example.org/dovora.htm\"/>",
       "<updated>2079-07-09T00:00:00Z</updated>", "<author><name>TEST BOARD</name></author>"},
      Entry("DIR2.TXT", "UTIL79.ZIP", "http://www.example.org/DERIR2.HTM", "2079-07-09", utilities,
            "79 bytes:" + dots),
      Entry("DIR5.TXT", "ZOO.ARC", ftp + "E/ARCHIVE/ZOO.ARC", "2007-07-07", games, "Zoo archive"),
      Entry("DIR5.TXT", "NOTFOUND.ZIP", "http://www.example.org/DERIR6.HTM", "2006-06-06", games,
            "Twelve-byte name, not indexed"),
      Entry("DIR2.TXT", "UTIL100.ZIP", "http://www.example.org/DERIR2.HTM", "2000-01-01", utilities,
            "100 bytes" + dots),
      Entry("DIR1.TXT", "1STFILE.TXT", ftp + "C/FILES/1STFILE.TXT", "1999-12-31", uploads,
            "Starts with a digit"),
      Entry("DIR2.TXT", "LAST.ZIP", "http://www.example.org/DERIR2.HTM", "1999-01-01", utilities,
            "end"),
      Entry("DIR1.TXT", "readme.txt", ftp + "D/R&amp;D/%3CNEW%3E/readme.txt", "1996-03-04", uploads,
            "Lower-case name"),
      Entry("DIR1.TXT", "FILE1.ZIP", ftp + "C/FILES/UPLOADS/FILE1.ZIP", "1995-01-02", uploads,
            "First &lt;b&gt;file&lt;/b&gt; &amp; &quot;more&quot; second line &amp; more"),
      Entry("DIR2.TXT", "UTIL80.ZIP", "http://www.example.org/DERIR2.HTM", "1980-08-08", utilities,
            "80 bytes:" + dots),
      {"</feed>"},
  }));
}

TEST(FeedRunTest, WritesTheFeedAndTheIndexLine) {
  TempFolder plain;
  TempFolder folder;
  const Board board = FtpBoard();
  WriteHtmlBoard(plain, board);
  WriteHtmlBoard(folder, board);
  ASSERT_EQ(RunListora(plain.path()).exit_status, 0);

  const RunResult run = RunListora(folder.path(), {"--feed"});

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(*folder.Get(std::string(kWeb) + "dovnew.xml"), ExpectedFeed());
  // The index page of a run without the option, with the feed's line under its title; every
  // other file as that run writes it, and no search page.
  std::string index = *plain.Get(std::string(kWeb) + "dovora.htm");
  index.insert(index.find("</center>\r\n"), std::string(kFeedLine) + "\r\n");
  EXPECT_EQ(*folder.Get(std::string(kWeb) + "dovora.htm"), index);
  std::vector<std::string> files;
  for (const std::string& file : folder.Files()) {
    if (file.ends_with("dovnew.xml")) continue;
    files.push_back(file);
    if (!file.ends_with("dovora.htm")) {
      EXPECT_EQ(folder.Get(file), plain.Get(file)) << file;
    }
  }
  EXPECT_EQ(files, plain.Files());
}

// With --find too: the search line, then the feed's; the search page names the feed.
TEST(FeedRunTest, WithTheSearchPageBothAreLinked) {
  TempFolder folder;
  WriteHtmlBoard(folder, FtpBoard());

  const RunResult run = RunListora(folder.path(), {"-fF"});

  EXPECT_EQ(run.exit_status, 0);
  const std::string index = *folder.Get(std::string(kWeb) + "dovora.htm");
  EXPECT_NE(index.find("</h1>\r\n" + std::string(kSearchLine) + "\r\n" + std::string(kFeedLine) +
                       "\r\n</center>\r\n"),
            std::string::npos)
      << index;
  const std::string page = *folder.Get(std::string(kWeb) + "dovfind.htm");
  EXPECT_NE(page.find("<title>TEST BOARD File Search</title>\r\n<link rel=\"alternate\" "
                      "type=\"application/atom+xml\" title=\"TEST BOARD new files\" "
                      "href=\"dovnew.xml\">\r\n"),
            std::string::npos);
  EXPECT_EQ(*folder.Get(std::string(kWeb) + "dovnew.xml"), ExpectedFeed());

  // Without --feed the search page names no feed.
  ASSERT_EQ(RunListora(folder.path(), {"--find"}).exit_status, 0);
  EXPECT_EQ(folder.Get(std::string(kWeb) + "dovfind.htm")->find("dovnew.xml"), std::string::npos);
}

TEST(FeedRunTest, ARunWithoutTheOptionRemovesAnOldFeed) {
  TempFolder folder;
  WriteHtmlBoard(folder, FtpBoard());
  folder.Put(std::string(kWeb) + "DOVNEW.XML", "an old one in capitals");

  const RunResult run = RunListora(folder.path(), {"--find"});

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_FALSE(folder.Exists(std::string(kWeb) + "DOVNEW.XML"));
  EXPECT_FALSE(folder.Exists(std::string(kWeb) + "dovnew.xml"));
  EXPECT_EQ(folder.Get(std::string(kWeb) + "dovora.htm")->find("dovnew"), std::string::npos);
}

// The feed cannot be created (a folder has its name): a numbered stop, as for the index page,
// and no temporary file left.
TEST(FeedRunTest, AFeedThatCannotBeWrittenStopsTheRun) {
  TempFolder folder;
  WriteHtmlBoard(folder, FtpBoard());
  folder.MakeFolder(std::string(kWeb) + "dovnew.xml");

  const RunResult run = RunListora(folder.path(), {"--feed"});

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 75)) << run.out;
  EXPECT_NE(run.out.find("Error in Line Number : 1406"), std::string::npos) << run.out;
  EXPECT_TRUE(folder.Exists(std::string(kWeb) + "dovora.htm"));
  for (const std::string& file : folder.Files()) EXPECT_EQ(file.find(".tmp"), std::string::npos);
}

}  // namespace
}  // namespace listora_test
