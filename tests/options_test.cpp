// End-to-end tests of the options: --quiet, the cron form, and --check, which reads the set-up
// as a run would and must leave the folder exactly as it found it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"

namespace listora_test {
namespace {

namespace fs = std::filesystem;

// A board with a conference selection list (conferences 1 and 2) and the main board:
//   main board  C:\PCB\MAIN.LST   A.TXT
//   1 "ONE"     C:\PCB\CONF1.LST  B.TXT, A.TXT again
//   2 "TWO"     C:\PCB\CONF2.LST  C.TXT, D.TXT (no text)
// The skip list C:\PCB\SKIP.LST names B.TXT, so a run writes the pages 1 (A) and 3 (C).
// The debug log is on and the folder holds the work files and pages of an earlier run.
struct GoodBoard {
  // Tests change the settings here between construction and Write; a folder already written no
  // longer follows the object.
  Board board;

  // Sets only what differs from the builder's defaults. The tests rely on the outcome, four
  // directories of which two get a page, so a change here also changes the expected report and
  // page names below.
  GoodBoard() {
    board.config.main_board = "YES";
    // One item, the range 1-2, selects two conferences. The main board is not part of the range;
    // it comes in through main_board alone.
    board.config.conf_select = "1-2";
    board.config.skip_file = "C:\\PCB\\SKIP.LST";
    board.config.debug_switch = "DEBUG ON";
    // The position in this list is the conference number: the main board is 0, ONE is 1 and TWO is
    // 2, as the report of the check prints them.
    board.conferences = {{"MAIN BOARD", "C:\\PCB\\MAIN.LST", ""},
                         {"ONE", "C:\\PCB\\CONF1.LST", ""},
                         {"TWO", "C:\\PCB\\CONF2.LST", ""}};
  }

  // Being const, this can write the same board into several folders, which the quiet test needs
  // for its two runs. It must come before a test removes or replaces single files, since those
  // have to exist first.
  void Write(const TempFolder& folder) const {
    board.Write(folder);
    // Directories are numbered in the order they first turn up, main board first: A.TXT is 1,
    // B.TXT is 2, C.TXT is 3 and D.TXT is 4.
    folder.Put(HostPathOf("C:\\PCB\\MAIN.LST"), DirListFile({{"C:\\FILES\\A.TXT", "Alpha"}}));
    // B.TXT uses up number 2 although the skip list denies it a page, which is why the next page
    // is DERIR3.HTM and not DERIR2.HTM. A.TXT is a repeat and adds no directory.
    folder.Put(HostPathOf("C:\\PCB\\CONF1.LST"),
               DirListFile({{"C:\\FILES\\B.TXT", "Beta"}, {"C:\\FILES\\A.TXT", "Again"}}));
    folder.Put(HostPathOf("C:\\PCB\\CONF2.LST"),
               DirListFile({{"C:\\FILES\\C.TXT", "Gamma"}, {"C:\\FILES\\D.TXT", "Delta"}}));
    folder.Put(HostPathOf("C:\\PCB\\SKIP.LST"), "C:\\FILES\\B.TXT\r\n");
    // D.TXT is left out on purpose: a listed directory without a text is passed over, and the run
    // still ends with status 0.
    for (const char* text : {"C:\\FILES\\A.TXT", "C:\\FILES\\B.TXT", "C:\\FILES\\C.TXT"}) {
      // One file entry is enough for a page. The link tests put the same name, FILE.ZIP, in the
      // file-location index, so that the pages have something to link to.
      folder.Put(HostPathOf(text), "FILE.ZIP     1024 01-02-95  A file\r\n");
    }
    // Leftovers give a check something to spoil: if it cleared or rewrote its work files as it
    // went, the comparison of the folder before and after would show it.
    folder.Put("dirlist.$$$", "OLD LIST\r\n");
    folder.Put("contents.$$$", "OLD CONTENTS\r\n");
    folder.Put("clist.$$$", "OLD ITEMS\r\n");
    folder.Put("debug.htm", "OLD LOG\r\n");
    // With four directories the highest page number is 4, so page 7 can only come from an earlier
    // run.
    folder.Put(HostPathOf("C:\\WEB\\DERIR7.HTM"), "OLD PAGE");
  }
};

// The host folder of C:\WEB, where the pages go under the names the run gives them.
const std::string kPages = HostPathOf("C:\\WEB") + "/";

// The pages in the HTML folder.
std::vector<std::string> PagesWritten(const TempFolder& folder) {
  std::vector<std::string> pages;
  // The result keeps the order in which Files() lists the names, and the quiet test compares it
  // with page 1 before page 3.
  for (const std::string& file : folder.Files()) {
    // The prefix keeps the index page dovora.htm out of the count. The comparison is
    // case-sensitive, so a page file named in lower case is not counted either.
    if (file.starts_with(kPages + "DERIR")) pages.push_back(file);
  }
  return pages;
}

// A run that stops, a run that finishes, with and without the option: off a terminal the
// option silences a finished run and nothing else, and never changes what the run does.
TEST(QuietTest, SilencesOnlyAFinishedRun) {
  // Each case alters a good board and says how the run ends. An empty stopped_screen has two
  // meanings, told apart by exit_status: 0 is a finished run, 1 a stop with an error report.
  struct Case {
    const char* name;
    std::function<void(GoodBoard&)> change;
    int exit_status;
    std::string stopped_screen;  // empty for a finished run
  };
  // C:\FILES exists, because Write puts the texts there, but it holds no PCBOARD.DAT, so that run
  // misses the file and not the folder. 93 lines are one short of the 94 that a run reads.
  const Case cases[] = {
      {"finished", [](GoodBoard&) {}, 0, ""},
      {"missing PCBOARD.DAT", [](GoodBoard& b) { b.board.config.pcb_dir = "C:\\FILES"; }, 1,
       "PCB.DAT file not found\n"},
      {"short PCBOARD.DAT", [](GoodBoard& b) { b.board.pcboard_dat_lines = 93; }, 1, ""},
  };
  for (const Case& c : cases) {
    for (const char* option : {"-q", "--quiet"}) {
      SCOPED_TRACE(std::string(c.name) + " " + option);
      GoodBoard board;
      c.change(board);
      // The two runs get a folder each, written from the same board, so that neither starts from
      // the other's output and their results can be compared entry by entry.
      TempFolder loud_folder;
      TempFolder quiet_folder;
      board.Write(loud_folder);
      board.Write(quiet_folder);
      const RunResult loud = RunListora(loud_folder.path());
      const RunResult quiet = RunListora(quiet_folder.path(), {option});
      EXPECT_EQ(quiet.exit_status, c.exit_status);
      EXPECT_EQ(loud.exit_status, c.exit_status);
      // The same run: the same files, the same standard error.
      EXPECT_EQ(quiet_folder.EveryEntry(), loud_folder.EveryEntry());
      EXPECT_EQ(quiet.err, loud.err);
      if (c.exit_status == 0) {
        EXPECT_EQ(quiet.out, "");
        // Shows that the plain run does print something here; without this, an empty quiet screen
        // would prove nothing about the option.
        EXPECT_NE(loud.out, "");
        // Of the directories 1 to 4, number 2 is in the skip list and number 4 has no text, which
        // leaves pages 1 and 3.
        EXPECT_EQ(PagesWritten(quiet_folder),
                  (std::vector<std::string>{kPages + "DERIR1.HTM", kPages + "DERIR3.HTM"}));
      } else {
        EXPECT_EQ(quiet.out, loud.out);
        // No fixed screen is given for the short PCBOARD.DAT, so the output is tested as an error
        // report with number 62, file too short.
        if (c.stopped_screen.empty()) {
          EXPECT_TRUE(IsErrorReport(quiet.out, 62)) << quiet.out;
        } else {
          EXPECT_EQ(quiet.out, c.stopped_screen);
        }
      }
    }
  }
}

// The whole report on a board where everything is in place, for each spelling of the option.
TEST(CheckTest, ReportsEverySettingAndFileAndTouchesNothing) {
  // The full report in its order: set-up files, drives, the 13 settings, board files, conferences,
  // directories, verdict. Conference 1 lists two directories but counts one as new, since A.TXT
  // came with conference 0. D.TXT keeps its capitals because no host file was found whose name
  // could be shown instead. The page count is 4 directories less one skipped and one missing, so
  // 2.
  const std::string report = Lf({
      "listora.cfg -> ./listora.cfg: readable",
      "listora.drv -> ./listora.drv: readable, 1 drive mapped; any other drive names nothing",
      "drive C: -> drive_c: folder",
      "line 1 IndexFile \"C:\\PCB\\FILES.IDX\" -> drive_c/pcb/files.idx: readable, 0 file names",
      "line 2 SkipLines \"0\": 0 header lines passed over",
      "line 3 HtmlDir \"C:\\WEB\" -> drive_c/web: folder",
      "line 4 PcbDir \"C:\\PCB\" -> drive_c/pcb: folder",
      "line 5 SkipFile \"C:\\PCB\\SKIP.LST\" -> drive_c/pcb/skip.lst: readable, 1 line",
      "line 6 MembersFile \"ALL\": no members list: every page is open",
      "line 7 FtpHost \"ftp.example.com\": not used: LinkMode is not FTP",
      "line 8 WebBase \"www.example.com\": host and path of the index page's links",
      "line 9 UrlBase \"http://www.example.com/files/\": not used: LinkMode is not URL",
      "line 10 LinkMode \"NO\": no links",
      "line 11 MainBoard \"YES\": the main board (conference 0) is converted too",
      "line 12 ConfSelect \"1-2\": 1 item",
      "line 13 DebugSwitch \"DEBUG ON\": the run writes the debug log debug.htm",
      "PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> drive_c/pcb/pcboard.dat: readable, board name "
      "\"TEST BOARD\"",
      "CNAMES.@@@ \"C:\\PCB\\CNAMES.@@@\" -> drive_c/pcb/cnames.@@@: readable",
      "CNAMES.ADD \"C:\\PCB\\CNAMES.add\" -> drive_c/pcb/cnames.add: readable",
      "conference records: NumOfConferences 2, 2 conferences selected",
      "conference 0 \"C:\\PCB\\MAIN.LST\" -> drive_c/pcb/main.lst: readable, 1 new directory",
      "conference 1 \"C:\\PCB\\CONF1.LST\" -> drive_c/pcb/conf1.lst: readable, 1 new directory",
      "conference 2 \"C:\\PCB\\CONF2.LST\" -> drive_c/pcb/conf2.lst: readable, 2 new "
      "directories",
      "directory text \"C:\\FILES\\A.TXT\" -> drive_c/files/a.txt: readable, page "
      "C:\\WEB\\DERIR1.HTM",
      "directory text \"C:\\FILES\\B.TXT\" -> drive_c/files/b.txt: in the skip list, no page",
      "directory text \"C:\\FILES\\C.TXT\" -> drive_c/files/c.txt: readable, page "
      "C:\\WEB\\DERIR3.HTM",
      "directory text \"C:\\FILES\\D.TXT\" -> drive_c/files/D.TXT: error 53 (file not found), "
      "passed over: no page",
      "pages a run would write: 2",
      "a run can go ahead",
  });
  // Short and long spellings, separate and joined, have to act alike; each gets a newly written
  // folder.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-n"}, {"--check"}, {"-qn"}, {"--quiet", "--check"}, {"-nfF"}}) {
    SCOPED_TRACE(arguments[0]);
    TempFolder folder;
    GoodBoard().Write(folder);
    // Taken after Write and before the check, so that the difference shows the work of the check
    // alone.
    const auto before = folder.EveryEntry();
    const RunResult check = RunListora(folder.path(), arguments);
    EXPECT_EQ(folder.EveryEntry(), before);
    EXPECT_EQ(check.exit_status, 0);
    EXPECT_EQ(check.err, "");
    // Off a terminal, --quiet silences a check that finds a run could go ahead.
    EXPECT_EQ(check.out, arguments.size() == 1 && arguments[0] != "-qn" ? report : "");
  }
}

// Each piece of a set-up that is missing or wrong: the check names it, touches nothing, and
// its exit status and page count are those of the run that follows it in the same folder.
// The set-up hints of a run come from the check too, on standard error, with its report
// unchanged on standard output.
TEST(CheckTest, GivesTheHintsOfARun) {
  GoodBoard hinted;
  // The blank at the end makes the value something other than YES, so the main board is off. That
  // is a hint and no error: the check still ends with status 0.
  hinted.board.config.main_board = "YES ";
  TempFolder folder;
  hinted.Write(folder);
  const auto before = folder.EveryEntry();
  const RunResult check = RunListora(folder.path(), {"--check"});
  EXPECT_EQ(folder.EveryEntry(), before);
  // Compares the whole of standard error, so a second warning on this board would fail the test
  // too.
  EXPECT_EQ(check.err,
            "listora: warning: listora.cfg (./listora.cfg): line 11, MainBoard, reads \"YES \" "
            "and so is off, not YES: remove the blanks around YES\n");
  EXPECT_EQ(check.exit_status, 0);
  EXPECT_NE(check.out.find("line 11 MainBoard \"YES \": "), std::string::npos) << check.out;
}

// A WebBase written with its scheme is taken as written, as a run takes it; the report's line
// says what the links become.
TEST(CheckTest, MarksAWebBaseWrittenWithItsScheme) {
  GoodBoard board;
  board.board.config.web_base = "https://files.example";
  TempFolder folder;
  board.Write(folder);
  const RunResult check = RunListora(folder.path(), {"--check"});
  EXPECT_EQ(check.exit_status, 0);
  // The line ends on both sides of the text make this match one complete report line, not a part
  // of a longer one.
  EXPECT_NE(check.out.find("\nline 8 WebBase \"https://files.example\": the index page's links "
                           "begin \"http://https://\": leave out \"https://\"\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.err.find("line 8, WebBase, \"https://files.example\" begins with "
                           "\"https://\""),
            std::string::npos)
      << check.err;
}

// The lines of a report, each without its line end.
std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  // Stops once start reaches the size, so the line end of the last line adds no empty element:
  // "A\nB\n" gives A and B, with start at 4. An empty report gives no lines.
  for (size_t start = 0; start < report.size();) {
    const size_t end = report.find('\n', start);
    lines.push_back(report.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The check of a run with --link-tree says where the tree goes and whether the links lead into
// it; without the option, a URL set-up whose linked files share their drive with PCBOARD.DAT is
// warned of. No warning changes the verdict.
TEST(CheckTest, SaysWhereTheLinkTreeGoesAndWarnsOfAServedBoard) {
  // Serves as the anchor for the line about the link tree, which has to come directly after the
  // HtmlDir line.
  const std::string html_dir = "line 3 HtmlDir \"C:\\WEB\" -> drive_c/web: folder";
  // Only the common beginning; each case adds the state it expects, such as a folder, a symbolic
  // link or nothing there.
  const std::string tree = "link tree \"C:\\WEB\\dovfiles\" -> drive_c/web/dovfiles: ";
  const std::string url_base =
      "line 9 UrlBase \"http://www.example.com/dovfiles/\": prefix of "
      "the file links";
  const std::string pcboard_dat =
      "PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> drive_c/pcb/pcboard.dat: readable, board name "
      "\"TEST BOARD\"";
  // Used both ways: one case demands this line right after PCBOARD.DAT, another demands that it is
  // absent.
  const std::string served =
      "warning: drive C: holds files the pages link and PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> "
      "drive_c/pcb/pcboard.dat: a web server that serves the drive's folder under UrlBase + "
      "\"C/\", as the links ask, gives every visitor PCBOARD.DAT with the board's passwords, its "
      "conference and directory lists, the members list and the file-location index, wherever "
      "they lie on the drive; serve HtmlDir alone and run with --link-tree";
  struct Case {
    std::string what;
    std::vector<std::string> arguments;
    std::string link_mode;
    std::string url_base;
    std::string download_folder;  // of the index's one file
    // Runs on the written folder, before the snapshot is taken; nullptr means that the folder
    // stays as written.
    std::function<void(const TempFolder&)> before;
    std::vector<std::vector<std::string>> line_pairs;  // each line and the one right after it
    std::vector<std::string> absent;                   // lines that must not be there
  };
  const Case cases[] = {
      {"the tree to make",
       {"--check", "--link-tree"},
       "URL",
       "http://www.example.com/dovfiles/",
       "C:\\FILES\\",
       nullptr,
       {{html_dir, tree + "not there: a run makes it"},
        {url_base, "line 10 LinkMode \"URL\": URL links"},
        {pcboard_dat, "CNAMES.@@@ \"C:\\PCB\\CNAMES.@@@\" -> drive_c/pcb/cnames.@@@: readable"}},
       {}},
      {"the tree there, UrlBase elsewhere",
       {"-nl"},
       "URL",
       "http://files.example.com/",
       "C:\\FILES\\",
       [](const TempFolder& folder) { folder.MakeFolder(HostPathOf("C:\\WEB\\DOVFILES")); },
       {{html_dir, tree + "folder: a run keeps in it a link for each file the pages link"},
        {"line 9 UrlBase \"http://files.example.com/\": prefix of the file links",
         "warning: UrlBase \"http://files.example.com/\" is not "
         "\"http://www.example.com/dovfiles/\" (http:// + WebBase + /dovfiles/): the file links "
         "do not lead into the link tree"}},
       {}},
      {"the tree's folder a link",
       {"-nl"},
       "URL",
       "https://www.example.com/dovfiles/",
       "C:\\FILES\\",
       [](const TempFolder& folder) {
         // The target "." is read from the link's own place, so the link leads to the existing web
         // folder. A check that followed it would report a folder; the expected line calls it a
         // symbolic link.
         fs::create_directory_symlink(".", folder.path() + "/" + HostPathOf("C:\\WEB\\dovfiles"));
       },
       {{html_dir, tree + "a symbolic link, not a folder: a run makes no tree and ends with exit "
                          "status 1"},
        {"line 9 UrlBase \"https://www.example.com/dovfiles/\": prefix of the file links",
         "line 10 LinkMode \"URL\": URL links"}},
       {}},
      {"FTP links with the tree",
       {"-nl"},
       "FTP",
       "http://www.example.com/dovfiles/",
       "C:\\FILES\\",
       nullptr,
       {{"line 9 UrlBase \"http://www.example.com/dovfiles/\": not used: LinkMode is not URL",
         "warning: the link tree is reached only by URL links: LinkMode URL, MembersFile ALL and "
         "UrlBase \"http://www.example.com/dovfiles/\""}},
       {}},
      {"URL links from the board's drive without the tree",
       {"--check"},
       "URL",
       "http://www.example.com/files/",
       "C:\\FILES\\",
       nullptr,
       {{pcboard_dat, served}},
       {tree + "not there: a run makes it"}},
      {"URL links from a drive of their own without the tree",
       {"--check"},
       "URL",
       "http://www.example.com/files/",
       "D:\\FILES\\",
       nullptr,
       {},
       {served}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoodBoard good;
    good.board.config.link_mode = c.link_mode;
    good.board.config.url_base = c.url_base;
    // The folder given here decides which drive the linked file lies on, and with it whether the
    // warning about a served board applies.
    good.board.index = FileLocationIndex({{"FILE.ZIP", c.download_folder}});
    TempFolder folder;
    good.Write(folder);
    // Must follow Write, because the link and the folder are made inside the web folder, and must
    // precede the snapshot, so that the change is not taken for the work of the check. An empty
    // function tests as false and is skipped.
    if (c.before) c.before(folder);
    const auto before = folder.EveryEntry();
    const RunResult check = RunListora(folder.path(), c.arguments);
    EXPECT_EQ(folder.EveryEntry(), before);
    EXPECT_EQ(check.exit_status, 0);
    const std::vector<std::string> lines = ReportLines(check.out);
    for (const std::vector<std::string>& pair : c.line_pairs) {
      const auto found = std::find(lines.begin(), lines.end(), pair[0]);
      // ASSERT and not EXPECT, because found[1] below would read past the end if the line were
      // missing or the last one. A failure here ends the whole test, with the cases still to come.
      ASSERT_TRUE(found != lines.end() && found + 1 != lines.end()) << pair[0] << "\n" << check.out;
      EXPECT_EQ(found[1], pair[1]) << check.out;
    }
    for (const std::string& line : c.absent) {
      EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    EXPECT_EQ(lines.back(), "a run can go ahead");
  }
}

// Each case goes through a check, a quiet check and a real run in one folder. The run has to come
// last, since it is the step that writes.
TEST(CheckTest, ExitsAsTheRunWouldOnEveryKindOfMissingPiece) {
  // The two changes act at different times: change_board before the board is written,
  // change_folder on the files afterwards. A line that ends in a colon and a blank is the
  // beginning of a report line; the others are matched to the line end.
  struct Case {
    const char* name;
    std::function<void(GoodBoard&)> change_board;
    std::function<void(const TempFolder&)> change_folder;
    int exit_status;
    std::string line;  // a line the report holds
  };
  const auto no_file = [](const std::string& relative) {
    // The inner function keeps its own copy of the path, because it is called long after no_file
    // has returned. fs::remove returns false for a path that does not exist, so a misspelled one
    // leaves the board whole and shows up as a wrong exit status.
    return [relative](const TempFolder& folder) { fs::remove(folder.path() + "/" + relative); };
  };
  const auto put = [](const std::string& relative, const std::string& bytes) {
    return [relative, bytes](const TempFolder& folder) { folder.Put(relative, bytes); };
  };
  // These two do nothing and fill the half of a case that needs no change, so the loop can call
  // both functions without a test for empty ones.
  const auto same_board = [](GoodBoard&) {};
  const auto same_folder = [](const TempFolder&) {};
  // The report has to name the exact cause. With LF alone, none of the four lines in listora.cfg
  // counts as ended by CR LF. For the W: drive it names wbe, the first folder missing on the way
  // to drive_c/wbe/pages. Cases with status 1 come first, those with status 0 after them.
  const Case cases[] = {
      {"no listora.cfg", same_board, no_file("listora.cfg"), 1,
       "listora.cfg -> ./listora.cfg: error 53 (file not found), a run stops here"},
      {"listora.cfg with LF ends", same_board,
       put("listora.cfg", "C:\\PCB\\FILES.IDX\n0\nC:\\WEB\nC:\\PCB\n"), 1,
       "listora.cfg -> ./listora.cfg: error 62 (file too short): fewer than 13 lines ended by "
       "CR LF, a run stops here"},
      {"bad listora.drv line", same_board, put("listora.drv", "C: drive_c\nnonsense\n"), 1,
       "listora.drv -> ./listora.drv: line 2 is not understood, a run stops here"},
      {"no listora.drv", same_board, no_file("listora.drv"), 1,
       "listora.drv -> ./listora.drv: not there: every drive is the root /"},
      {"drive folder missing", [](GoodBoard& b) { b.board.config.html_dir = "W:"; },
       put("listora.drv", "C: drive_c\nW: drive_c/wbe/pages\n"), 1,
       "drive W: -> drive_c/wbe/pages: error 76 (folder not found): wbe does not exist in "
       "drive_c"},
      {"drive not in the map", [](GoodBoard& b) { b.board.config.html_dir = "W:\\WEB"; },
       same_folder, 1, "line 3 HtmlDir \"W:\\WEB\" -> (drive W: is not in listora.drv): "},
      {"no index file", same_board, no_file(HostPathOf("C:\\PCB\\FILES.IDX")), 1,
       "line 1 IndexFile \"C:\\PCB\\FILES.IDX\" -> drive_c/pcb/FILES.IDX: error 53 (file not "
       "found), a run stops here"},
      {"no HTML folder", [](GoodBoard& b) { b.board.config.html_dir = "C:\\WWW"; }, same_folder, 1,
       "line 3 HtmlDir \"C:\\WWW\" -> drive_c/WWW: error 76 (folder not found): no page can be "
       "written, a run stops here"},
      {"no PCBoard folder", [](GoodBoard& b) { b.board.config.pcb_dir = "C:\\NOPCB"; }, same_folder,
       1,
       "PCBOARD.DAT \"C:\\NOPCB\\pcboard.dat\" -> drive_c/NOPCB/pcboard.dat: error 76 (folder "
       "not found), a run stops here"},
      {"short PCBOARD.DAT", [](GoodBoard& b) { b.board.pcboard_dat_lines = 93; }, same_folder, 1,
       "PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> drive_c/pcb/pcboard.dat: error 62 (file too "
       "short): fewer than 94 lines, a run stops here"},
      {"board name too long for the index page",
       [](GoodBoard& b) { b.board.bbs_name = std::string(61, 'N'); }, same_folder, 1,
       "PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> drive_c/pcb/pcboard.dat: readable, board name \"" +
           std::string(61, 'N') +
           "\": error 5 (invalid argument), too long for the index page's title: a run stops "
           "there"},
      {"no CNAMES.@@@", same_board, no_file(HostPathOf("C:\\PCB\\CNAMES.@@@")), 1,
       "CNAMES.@@@ \"C:\\PCB\\CNAMES.@@@\" -> drive_c/pcb/CNAMES.@@@: error 53 (file not "
       "found), a run stops here"},
      {"no CNAMES.ADD", same_board, no_file(HostPathOf("C:\\PCB\\CNAMES.ADD")), 1,
       "CNAMES.ADD \"C:\\PCB\\CNAMES.add\" -> drive_c/pcb/CNAMES.add: error 53 (file not "
       "found), a run stops here"},
      {"record size 0", [](GoodBoard& b) { b.board.record_size = 0; }, same_folder, 1,
       "conference records: error 11 (record size 0), a run stops here"},
      {"no skip list", same_board, no_file(HostPathOf("C:\\PCB\\SKIP.LST")), 1,
       "line 5 SkipFile \"C:\\PCB\\SKIP.LST\" -> drive_c/pcb/SKIP.LST: error 53 (file not "
       "found), a run stops here"},
      {"no members list", [](GoodBoard& b) { b.board.config.members_file = "C:\\PCB\\M.LST"; },
       same_folder, 1,
       "line 6 MembersFile \"C:\\PCB\\M.LST\" -> drive_c/pcb/M.LST: error 53 (file not found), "
       "a run stops at its first page"},
      {"too many selection items",
       [](GoodBoard& b) {
         b.board.config.conf_select = "1";
         // Gives 101 items, the first 1 and a hundred more. They all name conference 1, so it is
         // the number of items that stops the run, not the number of conferences.
         for (int i = 0; i < 100; ++i) b.board.config.conf_select += ",1";
       },
       same_folder, 1, "a run would stop"},
      // Pass-overs: the run goes on, with fewer pages.
      {"no directory-list file", same_board, no_file(HostPathOf("C:\\PCB\\CONF2.LST")), 0,
       "conference 2 \"C:\\PCB\\CONF2.LST\" -> drive_c/pcb/CONF2.LST: error 53 (file not found), "
       "the rest of the conference passed over (0 new directories)"},
      {"no directory text", same_board, no_file(HostPathOf("C:\\FILES\\A.TXT")), 0,
       "directory text \"C:\\FILES\\A.TXT\" -> drive_c/files/A.TXT: error 53 (file not found), "
       "passed over: no page"},
      // Bytes that would end a line or the file in the directory list are blanks there.
      {"line breaks in descriptions", same_board,
       [](const TempFolder& folder) {
         // A Ctrl-Z inside the description must not end the list. The hex escape stops at the p,
         // which is no hex digit; a letter from a to f in that place would become part of the
         // escape.
         folder.Put(HostPathOf("C:\\PCB\\MAIN.LST"),
                    DirListFile({{"C:\\FILES\\A.TXT", "Al\x1apha"}}));
         // Were the CR taken as a line break, the path after it could pass for a directory of its
         // own. The expected text spans three report lines, so C.TXT must keep page 3 and D.TXT
         // must come right after it.
         folder.Put(HostPathOf("C:\\PCB\\CONF2.LST"),
                    DirListFile({{"C:\\FILES\\C.TXT", "Gamma\rC:\\FILES\\A.TXT"},
                                 {"C:\\FILES\\D.TXT", "Delta"}}));
       },
       0,
       "directory text \"C:\\FILES\\C.TXT\" -> drive_c/files/c.txt: readable, page "
       "C:\\WEB\\DERIR3.HTM\ndirectory text \"C:\\FILES\\D.TXT\" -> drive_c/files/D.TXT: error "
       "53 (file not found), passed over: no page\npages a run would write: 2"},
      {"every text missing", same_board,
       [](const TempFolder& folder) {
         // Takes away the texts of all the directories at once. Even with nothing to convert, the
         // run goes ahead and the check foretells 0 pages.
         fs::remove_all(folder.path() + "/" + HostPathOf("C:\\FILES"));
       },
       0, "pages a run would write: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoodBoard board;
    c.change_board(board);
    TempFolder folder;
    board.Write(folder);
    c.change_folder(folder);
    // Taken once, after both changes; the two checks that follow are both held against it.
    const auto before = folder.EveryEntry();
    const RunResult check = RunListora(folder.path(), {"--check"});
    EXPECT_EQ(folder.EveryEntry(), before);
    EXPECT_EQ(check.exit_status, c.exit_status);
    // Adds the line end unless the case gives only a beginning. The front is left open, so a case
    // may also start in the middle of a report line.
    EXPECT_NE(check.out.find(c.line + (c.line.ends_with(": ") ? "" : "\n")), std::string::npos)
        << check.out;
    // The verdict must be the last line of the report and must agree with the exit status.
    EXPECT_TRUE(
        check.out.ends_with(c.exit_status == 0 ? "\na run can go ahead\n" : "\na run would stop\n"))
        << check.out;

    // Quiet, the check prints its report only when a run would stop.
    const RunResult quiet_check = RunListora(folder.path(), {"-qn"});
    EXPECT_EQ(quiet_check.exit_status, c.exit_status);
    // When a run would stop, the quiet check has to print the same report as the plain one, byte
    // for byte.
    EXPECT_EQ(quiet_check.out, c.exit_status == 0 ? "" : check.out);
    // Also makes sure that the run below starts from the same folder that both checks looked at.
    EXPECT_EQ(folder.EveryEntry(), before);

    // The run that the check foretold, in the same folder.
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.exit_status, c.exit_status) << run.out;
    // Pages are counted for a finished run only; one that stops may not have reached them.
    if (run.exit_status == 0) {
      const std::string pages =
          "pages a run would write: " + std::to_string(PagesWritten(folder).size()) + "\n";
      // The line end after the number keeps a count of 2 from matching a report that says 20.
      EXPECT_NE(check.out.find(pages), std::string::npos) << check.out;
    }
  }
}

}  // namespace
}  // namespace listora_test
