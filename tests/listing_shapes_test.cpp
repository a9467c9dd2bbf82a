// A board as old bulletin boards left them: a listing with a box-art header, 79-character box
// edges, lines longer than 79 bytes, continuation lines, a heading that starts in column 1,
// file names with "#" and "&", and code page 437 letters and box art in the listing, a file
// name, the board name, the conference name and the directory description. The whole page and
// the index page are written out by hand. And a directory whose path one conference pads with
// NULs and another with blanks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

// Each edge is 1 + 77 + 1 = 79 bytes, a full line. The CR LF after it must not give an empty line,
// or the three skipped header lines would no longer cover the whole box.
const std::string kBoxTop = "\xC9" + std::string(77, '\xCD') + "\xBB";
const std::string kBoxMiddle = "\xBA" + PadTo("  Games of the week", 77) + "\xBA";
const std::string kBoxBottom = "\xC8" + std::string(77, '\xCD') + "\xBC";

// Columns 33 to 79 of an 86-byte entry; its bytes 80 to 86 go on as a line of their own.
const std::string kDoomStart = "Doom shareware 1.2, the game all callers want: ";
// These 7 bytes follow the 32 bytes of fixed columns and the 47 of kDoomStart: 32 + 47 + 7 = 86.
const std::string kDoomTail = "ta 1994";
// 158 bytes with LF alone: the reader hands them out as two full lines.
const std::string kLong =
    " " + std::string(78, '-') + "LONGLISTING1  1234567A12-12-94 B" + std::string(47, 'd');

// The order and the line ends matter, because the expected body follows them one for one.
// BOX79.TXT fills 79 bytes and ends in CR CR LF, yet no empty line follows it. The row of "=" is
// also full and ends in a lone CR, after which NEXT.ZIP must start a new line.
std::string GamesText() {
  return kBoxTop + "\r\n" + kBoxMiddle + "\r\n" + kBoxBottom + "\r\n" +
         EntryLine("#1WOLF3D.ARJ", "   123456", " 05-05-92", "Wolfenstein 3D, episode one") +
         "\r\n" + EntryLine("F&F.ARC", "     2048", " 01-01-91", "Fonts & faces <new>") + "\r\n" +
         Blanks(31) + "| second line of the description\r\n" +
         EntryLine("F\x99R.ZIP", "    40960", " 09-05-92", "Spel f\x94r sm\x86 barn") + "\r\n" +
         " \xDA" + std::string(20, '\xC4') + "\xBF\r\n" +
         EntryLine("DOOM.ZIP", "  2345678", " 12-10-93", kDoomStart + kDoomTail) + "\r\n" +
         "Birmingham Telecommunications files\r\n" +
         EntryLine("BOX79.TXT", "     7979", " 07-09-79", std::string(47, 'b')) + "\r\r\n" + " " +
         std::string(78, '=') + "\r" +
         EntryLine("NEXT.ZIP", "       12", " 01-01-94", "After a lone CR") + "\r\n" + kLong +
         "\n" + "LF.TXT only LF\n" + "\r\n";
}

TEST(ListingShapesTest, ThePageShowsTheListingAsTheBoardHasIt) {
  // The widths are asserted first: a fixture one byte off would move every cut at column 79 and
  // make the page comparison hard to read.
  ASSERT_EQ(kBoxTop.size(), 79U);
  ASSERT_EQ(kDoomStart.size(), 47U);
  ASSERT_EQ(kLong.size(), 158U);
  TempFolder folder;
  Board board;
  board.bbs_name = "Fj\x84rd BBS";
  board.config.skip_lines = "3";
  board.config.link_mode = "FTP";
  // The blank between the two parts of the name is the first byte of the continuation, and it is
  // the only one the index row shows.
  board.conferences.push_back({"Sm\x94rg\x86sbord", "C:\\PCB\\GAMES.LST", " \x8Frhus"});
  // Only these four names get links; BOX79.TXT and NEXT.ZIP are left out, so the page must show
  // them unlinked.
  board.index = FileLocationIndex({{"#1WOLF3D.ARJ", "G:\\GAMES\\"},
                                   {"F&F.ARC", "C:\\ART & FONTS\\"},
                                   {"F\x99R.ZIP", "G:\\SM\x8E\\"},
                                   {"DOOM.ZIP", "G:\\GAMES\\"}});
  board.Write(folder);
  // The literal is split after \x81 because the "e" that follows is a hex digit and would be read
  // as part of the escape.
  folder.Put(HostPathOf("C:\\PCB\\GAMES.LST"), DirListFile({{"C:\\PCB\\TXT\\GAMES.TXT",
                                                             "\xC4\xC4 Sp\x81"
                                                             "ele & Spa\xE1 \xC4\xC4"}}));
  folder.Put(HostPathOf("C:\\PCB\\TXT\\GAMES.TXT"), GamesText());

  const RunResult run = RunListora(folder.path());

  ASSERT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(run.out, PageScreen("C:\\PCB\\TXT\\GAMES.TXT", "C:\\WEB\\DERIR1.HTM"));
  const std::string ftp = "ftp://ftp.example.com/";
  const std::string second_of_long = kLong.substr(79);
  std::string box_line;
  // Byte C4 is shown as U+2500, decimal 9472, so each of the 20 bytes becomes one reference.
  for (int i = 0; i < 20; ++i) box_line += "&#9472;";
  // Links keep the raw code page byte, percent-encoded (99 becomes %99), while the visible text
  // turns it into a Unicode reference (&#214;). The heading in column 1 is cut as an entry: 12
  // bytes of name, 9 of size, a separator "i", 9 of date, another "i", then "les".
  const std::vector<std::string> body = {
      LinkedName(ftp + "G/GAMES/%231WOLF3D.ARJ", "#1WOLF3D.ARJ") +
          EntryFields(0, "   123456", " 05-05-92", "Wolfenstein 3D, episode one"),
      LinkedName(ftp + "C/ART%20&amp;%20FONTS/F&amp;F.ARC", "F&amp;F.ARC") +
          EntryFields(5, "     2048", " 01-01-91", "Fonts &amp; faces &lt;new&gt;"),
      PlainLine(Blanks(31) + "| second line of the description"),
      LinkedName(ftp + "G/SM%8E/F%99R.ZIP", "F&#214;R.ZIP") +
          EntryFields(5, "    40960", " 09-05-92", "Spel f&#246;r sm&#229; barn"),
      PlainLine(" &#9484;" + box_line + "&#9488;"),
      LinkedName(ftp + "G/GAMES/DOOM.ZIP", "DOOM.ZIP") +
          EntryFields(4, "  2345678", " 12-10-93", kDoomStart),
      UnlinkedName(kDoomTail) + EntryFields(0, "", "", ""),
      UnlinkedName("Birmingham T") + EntryFields(0, "elecommun", "cations f", "les", "i", "i"),
      UnlinkedName("BOX79.TXT") + EntryFields(3, "     7979", " 07-09-79", std::string(47, 'b')),
      PlainLine(" " + std::string(78, '=')),
      UnlinkedName("NEXT.ZIP") + EntryFields(4, "       12", " 01-01-94", "After a lone CR"),
      PlainLine(" " + std::string(78, '-')),
      UnlinkedName("LONGLISTING1") +
          EntryFields(0, "  1234567", "12-12-94 ", std::string(47, 'd'), "A", "B"),
      UnlinkedName("LF.TXT only") + EntryFields(1, "LF", "", ""),
      PlainLine(""),
  };
  ASSERT_EQ(second_of_long, "LONGLISTING1  1234567A12-12-94 B" + std::string(47, 'd'));
  // Padding counts characters, not the longer references: the 9-character board name gives 1 + 34
  // + 9 + 34 + 2 = 80, and the 19-character description gives 10 + 19 + 11 = 40. Upper-casing
  // changes ASCII letters only, so the u-umlaut stays small.
  const std::string page = CrLf(
      Join({PageHeader("=" + Blanks(34) + "Fj&#228;rd BBS" + Blanks(34) + " =",
                       DescriptionLine(
                           10, "&#9472;&#9472; SP&#252;ELE &amp; SPA&#223; &#9472;&#9472;", 11),
                       false),
            body}));
  EXPECT_EQ(folder.Get(HostPathOf("C:\\WEB") + "/DERIR1.HTM"), page);
  const std::string index =
      CrLf(Join({IndexHead(25, "Fj&#228;rd BBS"),
                 IndexRow("SM&#246;RG&#229;SBORD &#197;RHUS", "http://www.example.com/DERIR1.HTM",
                          "&#9472;&#9472; SP&#252;ELE &amp; SPA&#223; &#9472;&#9472;"),
                 IndexEnd()}));
  EXPECT_EQ(folder.Get(HostPathOf("C:\\WEB") + "/dovora.htm"), index);
}

// One conference's directory list pads a path with NULs, another's pads the same path with
// blanks, a third ends it with a Ctrl-Z: the directory list carries them all as the same text,
// so the directory gets one page and one index row, with the description and the conference of
// its first record.
TEST(ListingShapesTest, ADirectoryPaddedWithNulsOrBlanksIsOneDirectory) {
  TempFolder folder;
  Board board;
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.conferences.push_back({"TWO", "C:\\PCB\\TWO.LST", ""});
  board.conferences.push_back({"THREE", "C:\\PCB\\THREE.LST", ""});
  board.Write(folder);
  std::string nul_padded = DirListRecord({"", "Alpha"});
  nul_padded.replace(0, 30, std::string("C:\\FILES\\A.TXT") + std::string(16, '\0'));
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), nul_padded);
  folder.Put(HostPathOf("C:\\PCB\\TWO.LST"),
             DirListFile({{"C:\\FILES\\A.TXT", "Again"}, {"C:\\FILES\\B.TXT", "Beta"}}));
  folder.Put(HostPathOf("C:\\PCB\\THREE.LST"), DirListFile({{"C:\\FILES\\A.TXT\x1a", "Ctrl-Z"}}));
  for (const char* text : {"C:\\FILES\\A.TXT", "C:\\FILES\\B.TXT"}) {
    folder.Put(HostPathOf(text),
               EntryLine("FILE.ZIP", "     1024", " 01-02-95", "A file") + "\r\n");
  }

  const RunResult run = RunListora(folder.path());

  ASSERT_EQ(run.exit_status, 0) << run.out;
  const std::string name_line = "=" + Blanks(33) + "TEST BOARD" + Blanks(34) + "=";
  const std::string body =
      UnlinkedName("FILE.ZIP") + EntryFields(4, "     1024", " 01-02-95", "A file");
  const FileMap pages = {
      {"DERIR1.HTM",
       CrLf(Join({PageHeader(name_line, DescriptionLine(18, "ALPHA", 17), false), {body}}))},
      {"DERIR2.HTM",
       CrLf(Join({PageHeader(name_line, DescriptionLine(18, "BETA", 18), false), {body}}))},
      {"dovora.htm",
       CrLf(Join({IndexHead(24, "TEST BOARD"),
                  IndexRow("ONE", "http://www.example.com/DERIR1.HTM", "ALPHA"),
                  IndexRow("TWO", "http://www.example.com/DERIR2.HTM", "BETA"), IndexEnd()}))}};
  FileMap written;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.path() + "/" + HostPathOf("C:\\WEB"))) {
    const std::string name = entry.path().filename().string();
    written[name] = *folder.Get(HostPathOf("C:\\WEB") + "/" + name);
  }
  EXPECT_EQ(written, pages);
}

}  // namespace
}  // namespace listora_test
