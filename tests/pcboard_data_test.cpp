// End-to-end tests of the board stages: PCBOARD.DAT, the conference files and the conference
// list, the directory list with its conference failure policy, the selection list, and the
// debug log that records them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"

namespace listora_test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The skip list a stopping board names; it does not exist, so the run stops with its message
// at the skip check of the first directory line, leaving "dirlist.$$$" as the DirectoryList.
constexpr const char* kMissingSkipFile = "C:\\PCB\\NOSKIP.LST";

// `text` followed by blanks up to `width` characters.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// One line of the DirectoryList: path up to column 39, description from column 40 up to
// column 79, the conference name from column 80.
std::string DirectoryListLine(const std::string& path, const std::string& description,
                              const std::string& conference_name) {
  return Padded(path, 39) + Padded(description, 40) + conference_name + "\r\n";
}

const std::string kClosingLine = Blanks(79) + "\r\n";

// A board whose run stops at the first directory line (see kMissingSkipFile).
Board StoppingBoard() {
  Board board;
  board.config.skip_file = kMissingSkipFile;
  return board;
}

// Runs a board made by StoppingBoard and returns its "dirlist.$$$". Checks on the way that the
// run stopped with the skip-list message, recreated "dirlist.$$$" (a stale one is put there
// first) and "contents.$$$", and created no other file.
std::string DirectoryListOfStoppedRun(const TempFolder& folder) {
  folder.Put("dirlist.$$$", "STALE LIST\r\n");
  folder.Put("contents.$$$", "STALE CONTENTS\r\n");
  const std::vector<std::string> before = folder.Files();
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.out, "SKIP DIRECTORY file not found\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(folder.Get("contents.$$$"), std::optional<std::string>(""));
  EXPECT_EQ(folder.Files(), before);
  return folder.Get("dirlist.$$$").value_or("(no dirlist.$$$)");
}

// Conferences 1 to `count`, conference k named "CONF k" with the directory-list file
// C:\PCB\CONFk.LST that lists the one directory C:\FILES\DIRk.TXT, described as "Dir k".
void AddNumberedConferences(Board& board, const TempFolder& folder, int count) {
  for (int k = 1; k <= count; ++k) {
    const std::string number = std::to_string(k);
    board.conferences.push_back({"CONF " + number, "C:\\PCB\\CONF" + number + ".LST", ""});
    folder.Put(HostPathOf("C:\\PCB\\CONF" + number + ".LST"),
               DirListFile({{"C:\\FILES\\DIR" + number + ".TXT", "Dir " + number}}));
  }
}

std::string NumberedLine(int k) {
  const std::string number = std::to_string(k);
  return DirectoryListLine("C:\\FILES\\DIR" + number + ".TXT", "DIR " + number, "CONF " + number);
}

// PCBoard's files of the standard board (everything under drive C: but the HTML folder) with
// their bytes: the run only ever reads them.
std::map<std::string, std::string> BoardFiles(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& file : folder.Files()) {
    if (file.rfind(std::string(kDriveCFolder) + "/", 0) == 0 &&
        file.rfind(HostPathOf("C:\\WEB\\"), 0) != 0) {
      files[file] = *folder.Get(file);
    }
  }
  return files;
}

// A debug log cut into its sections: the words of each heading ("clist.$$$" for
// "====== clist.$$$======") and the lines under it, CR LF kept, without the empty line that
// comes before the next heading. An empty line may come before the first heading.
struct LogSection {
  std::string heading;
  std::string lines;
};

std::vector<LogSection> LogSections(const std::string& log) {
  std::vector<LogSection> sections;
  bool after_empty_line = false;
  for (size_t at = 0; at < log.size();) {
    const size_t crlf = log.find("\r\n", at);
    const size_t end = crlf == std::string::npos ? log.size() : crlf + 2;
    const std::string line = log.substr(at, end - at);
    at = end;
    if (line.starts_with("====== ")) {
      if (after_empty_line && !sections.empty()) {
        std::string& lines = sections.back().lines;
        lines.resize(lines.size() - 2);
      }
      std::string heading = line.substr(7, line.find("======", 7) - 7);
      if (heading.ends_with(' ')) heading.pop_back();
      sections.push_back({heading, ""});
    } else if (!sections.empty()) {
      sections.back().lines += line;
    } else if (line != "\r\n") {
      sections.push_back({"(text before the first heading)", line});
    }
    after_empty_line = line == "\r\n";
  }
  return sections;
}

std::vector<std::string> Headings(const std::vector<LogSection>& sections) {
  std::vector<std::string> headings;
  for (const LogSection& section : sections) headings.push_back(section.heading);
  return headings;
}

// The lines of the section with the heading, or a note that the log has none.
std::string SectionLines(const std::vector<LogSection>& sections, const std::string& heading) {
  for (const LogSection& section : sections) {
    if (section.heading == heading) return section.lines;
  }
  return "(no section " + heading + ")";
}

// The log's sections, in the order of a run that gets as far as the closing copies.
const std::vector<std::string> kListSelectionHeadings = {"listora.cfg",
                                                         "clist.$$$",
                                                         "skip directory contents",
                                                         "Conference Groups",
                                                         "PCBOARD DAT VARIABLES",
                                                         "Number of Conferences",
                                                         "dirlist.$$$",
                                                         "File text listings being processed",
                                                         "CONTENTS PAGE",
                                                         "PCBOARD.DAT"};

TEST(BoardFilesTest, MissingFileShowsItsMessageAndCreatesNothing) {
  struct Case {
    const char* dos_path;  // the file removed, or none
    const char* message;
    std::string cnames = "C:\\PCB\\CNAMES";
  };
  const Case cases[] = {
      {"C:\\PCB\\PCBOARD.DAT", "PCB.DAT file not found"},
      {"C:\\PCB\\FILES.IDX", "BBS INDEX file not found"},
      {"C:\\PCB\\CNAMES.@@@", "CNAMES.@@@ file not found"},
      {"C:\\PCB\\CNAMES.ADD", "CNAMES.ADD file not found"},
      // Line 31 is used as read: its trailing blank stays in the name.
      {nullptr, "CNAMES.@@@ file not found", "C:\\PCB\\CNAMES "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder folder;
    Board board;
    board.config.conf_select = "1";
    board.cnames = c.cnames;
    AddNumberedConferences(board, folder, 1);
    board.Write(folder);
    if (c.dos_path != nullptr) fs::remove(fs::path(folder.path()) / HostPathOf(c.dos_path));
    const std::vector<std::string> before = folder.Files();
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, std::string(c.message) + "\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.Files(), before);
  }
}

// Failures of the board stage and the conference stage that stop the run with the numbered
// report. "dirlist.$$$" is created by the conference stage before the record size is used, so
// those failures leave it empty; earlier ones leave a stale one untouched.
TEST(BoardFilesTest, NumberedFailuresStopTheRun) {
  const std::string stale = "STALE LIST\r\n";
  struct Case {
    const char* name;
    int error;
    void (*change)(Board& board, const TempFolder& folder);
    std::string dirlist;
  };
  const Case cases[] = {
      {"PcbDir folder missing", 76,
       [](Board& board, const TempFolder&) { board.config.pcb_dir = "C:\\NOPCB"; }, stale},
      {"PCBOARD.DAT of 93 lines", 62,
       [](Board& board, const TempFolder&) { board.pcboard_dat_lines = 93; }, stale},
      {"PcbDir names a file", 76,
       [](Board& board, const TempFolder&) { board.config.pcb_dir = "C:\\PCB\\FILES.IDX"; }, stale},
      {"Ctrl-Z ends PCBOARD.DAT at line 60", 62,
       [](Board&, const TempFolder& folder) {
         std::string dat = PcboardDat("C:\\PCB\\CNAMES", "TEST BOARD");
         dat.insert(dat.find(PcboardDatFiller(61)), "\x1A");
         folder.Put(HostPathOf("C:\\PCB\\PCBOARD.DAT"), dat);
       },
       stale},
      {"IndexFile empty", 64, [](Board& board, const TempFolder&) { board.config.index_file = ""; },
       stale},
      {"IndexFile names a folder", 75,
       [](Board& board, const TempFolder&) { board.config.index_file = "C:\\PCB"; }, stale},
      {"Cnames in a missing folder", 76,
       [](Board& board, const TempFolder&) { board.cnames = "C:\\NOPCB\\CNAMES"; }, stale},
      {"PCBOARD.DAT of 30 lines", 62,
       [](Board& board, const TempFolder&) { board.pcboard_dat_lines = 30; }, stale},
      {"PCBOARD.DAT with line feeds only", 62,
       [](Board&, const TempFolder& folder) {
         std::vector<std::string> lines;
         for (int n = 1; n <= 100; ++n) lines.push_back(PcboardDatFiller(n));
         folder.Put(HostPathOf("C:\\PCB\\PCBOARD.DAT"), Lf(lines));
       },
       stale},
      {"record size 0", 11, [](Board& board, const TempFolder&) { board.record_size = 0; }, ""},
      {"empty CNAMES.@@@ reads as a record size of 0", 11,
       [](Board&, const TempFolder& folder) { folder.Put(HostPathOf("C:\\PCB\\CNAMES.@@@"), ""); },
       ""},
      {"record size 31: conference 1's path before the file", 63,
       [](Board& board, const TempFolder&) { board.record_size = 31; }, ""},
      {"record size 63 with the main board", 63,
       [](Board& board, const TempFolder&) {
         board.record_size = 63;
         board.config.main_board = "YES";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Board board;
    AddNumberedConferences(board, folder, 2);
    folder.Put("dirlist.$$$", stale);
    // Each change is made before Write, for the board's fields, and again after it, for the
    // files that Write replaces; doing it twice changes nothing.
    c.change(board, folder);
    board.Write(folder);
    c.change(board, folder);
    const RunResult run = RunListora(folder.path());
    EXPECT_TRUE(IsErrorReport(run.out, c.error)) << run.out;
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder.Get("dirlist.$$$"), std::optional<std::string>(c.dirlist));
  }
}

// A run with no directory to convert ends with the last conference screen on display: the
// number field, the path field and the name of its ConferenceLine as they stand.
TEST(ConferenceScreenTest, FinishedRunShowsTheLastConferenceScreen) {
  struct Case {
    const char* name;
    void (*make)(Board& board);
    std::vector<std::string> rows12to14;
  };
  const Case cases[] = {
      {"fractional number of conferences, full name, 33-character path",
       [](Board& board) {
         board.conferences.push_back({"FIRST", "C:\\PCB\\FIRST.LST", ""});
         board.conferences.push_back(
             {"ABCDEFGHIJKLMN", "C:\\PCB\\ABCDEFGHIJKLMNOPQRSTUV.LST", "OPQ r"});
         board.cnames_extra_bytes = board.record_size / 2;
       },
       {"Working on Conference Number :  2       of 2.5.",
        "Processing Conference : ABCDEFGHIJKLMNOPQ r",
        " File Directory : C:\\PCB\\ABCDEFGHIJKLMNOPQRSTUV.LST"}},
      {"main board only, negative number of conferences",
       [](Board& board) {
         board.conferences.clear();
         board.config.main_board = "yes";
       },
       {"Working on Conference Number :  0       of-1.",
        "Processing Conference :", " File Directory :"}},
      {"number of conferences as the shortest decimal of its single-precision value",
       [](Board& board) {
         board.record_size = 129;
         board.conferences.push_back({"ONE", "", ""});
         board.conferences.push_back({"TWO", "C:\\PCB\\TWO.LST", ""});
         board.cnames_extra_bytes = 43;
       },
       {"Working on Conference Number :  2       of 2.3333333.", "Processing Conference : TWO",
        " File Directory : C:\\PCB\\TWO.LST"}},
      {"one byte after the last record shows as a fraction",
       [](Board& board) {
         board.conferences.push_back({"ONE", "", ""});
         board.conferences.push_back({"TWO", "C:\\PCB\\TWO.LST", ""});
         board.cnames_extra_bytes = 1;
       },
       {"Working on Conference Number :  2       of 2.0078125.", "Processing Conference : TWO",
        " File Directory : C:\\PCB\\TWO.LST"}},
      {"a CR in the conference name is a blank in the ConferenceLine that is read back",
       [](Board& board) {
         board.conferences.push_back({"AB\rCD", "C:\\PCB\\ONE.LST", ""});
       },
       {"Working on Conference Number :  1       of 1.", "Processing Conference : AB CD",
        " File Directory : C:\\PCB\\ONE.LST"}},
      {"name reaching past column 80 goes on in the next row",
       [](Board& board) {
         board.conferences.push_back(
             {"ABCDEFGHIJKLMN", "C:\\PCB\\ONE.LST", std::string(42, 'x') + "12345"});
       },
       {"Working on Conference Number :  1       of 1.",
        "Processing Conference : ABCDEFGHIJKLMN" + std::string(42, 'x'), "12345",
        " File Directory : C:\\PCB\\ONE.LST"}},
      {"name filling column 80 exactly takes no empty row",
       [](Board& board) {
         board.conferences.push_back({"ABCDEFGHIJKLMN", "C:\\PCB\\ONE.LST", std::string(42, 'x')});
       },
       {"Working on Conference Number :  1       of 1.",
        "Processing Conference : ABCDEFGHIJKLMN" + std::string(42, 'x'),
        " File Directory : C:\\PCB\\ONE.LST"}},
      {"bytes of the name shown as their code page 437 glyphs, an LF as the blank it is written as",
       [](Board& board) {
         board.conferences.push_back({"Caf\x82\x01\x0A\x7F\xDB", "C:\\PCB\\ONE.LST", ""});
       },
       {"Working on Conference Number :  1       of 1.",
        "Processing Conference : Caf\u00E9\u263A \u2302\u2588",
        " File Directory : C:\\PCB\\ONE.LST"}},
      {"three-digit conference number",
       [](Board& board) {
         board.conferences.resize(124, ConferenceRecord{"NO LIST", "", ""});
         board.conferences[123] = {"LAST", "C:\\PCB\\LAST.LST", ""};
       },
       {"Working on Conference Number :  123     of 123.", "Processing Conference : LAST",
        " File Directory : C:\\PCB\\LAST.LST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Board board;
    c.make(board);
    board.Write(folder);
    const RunResult run = RunListora(folder.path());
    std::vector<std::string> rows = {std::string(kBannerRow)};
    rows.resize(11);
    rows.insert(rows.end(), c.rows12to14.begin(), c.rows12to14.end());
    EXPECT_EQ(run.out, Lf(rows));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_FALSE(folder.Exists("dirlist.$$$"));
    EXPECT_FALSE(folder.Exists("contents.$$$"));
  }
}

// The conference list and the directory list over every record rule: trimming and
// upper-casing, blank paths, duplicates within and across conferences, a 30-character path,
// an empty description, NUL padding (a path padded with NUL bytes is written with blanks, and so
// is one directory with the same path padded with blanks), bytes above 127 never upper-cased,
// an incomplete last record, the conference name with its continuation, and conferences whose
// directory-list file fails, which are passed over (missing file or folder, unmapped drive, a
// folder, a path with a leading blank: only trailing blanks are removed from the path field).
TEST(DirectoryListTest, RecordRulesAndConferenceFailures) {
  TempFolder folder;
  Board board = StoppingBoard();
  board.config.conf_select = "1-10,2";
  board.conferences = {
      {"MAIN BOARD", "C:\\PCB\\MAIN.LST", ""},
      {"ABCDEFGHIJKLMN", "C:\\PCB\\CONF1.LST", "OPQ"},
      {"Two", "c:\\pcb\\conf2.lst", ""},
      {"Three", "C:\\PCB\\MISSING.LST", ""},
      {"Four", "C:\\NOFOLDER\\CONF4.LST", ""},
      {"Five", "D:\\CONF5.LST", ""},
      {"Six", "C:\\PCB", ""},
      {"Seven", "C:\\PCB\\CONF7.LST", ""},
      {"Eight  ", "C:\\PCB\\CONF8.LST", "UNREAD"},
      {"Nine", "CONF9.LST", ""},
      {"Ten", " C:\\PCB\\CONF10.LST", ""},
  };
  board.Write(folder);
  // CNAMES.ADD ends where conference 8's continuation would start.
  folder.Put(HostPathOf("C:\\PCB\\CNAMES.ADD"),
             CnamesAddFile(board.conferences).substr(0, 256 * 8 + 208));
  // The main board's list is not read: MainBoard is off.
  folder.Put(HostPathOf("C:\\PCB\\MAIN.LST"), DirListFile({{"C:\\FILES\\MAIN.TXT", "Main"}}));
  std::string nul_padded = DirListRecord({"", "nul padded"});
  nul_padded.replace(0, 30, std::string("C:\\FILES\\NUL.TXT") + std::string(14, '\0'));
  folder.Put(HostPathOf("C:\\PCB\\CONF1.LST"),
             DirListFile({{"  c:\\files\\one.txt ", "  First dir \x82 "},
                          {"", "blank path"},
                          {"C:\\FILES\\ONE.TXT", "dup within"},
                          {"c:\\files\\abcdefghijklmnopqrs.t", ""}}) +
                 nul_padded);
  folder.Put(HostPathOf("C:\\PCB\\CONF2.LST"), DirListFile({{"C:\\FILES\\TWO.TXT", "Two"},
                                                            {"c:\\files\\one.txt", "other"},
                                                            {"C:\\FILES\\NUL.TXT", "blank padded"},
                                                            {"C:\\FILES\\\x84.TXT", "small"},
                                                            {"C:\\FILES\\\x8E.TXT", "capital"}}) +
                                                   "C:\\JUNK");
  folder.Put(HostPathOf("C:\\PCB\\CONF7.LST"), "");
  folder.Put(HostPathOf("C:\\PCB\\CONF8.LST"), DirListFile({{"C:\\FILES\\EIGHT.TXT", "eight"}}));
  folder.Put("conf9.lst", DirListFile({{"C:\\FILES\\NINE.TXT", "Nine"}}));
  folder.Put(HostPathOf("C:\\PCB\\CONF10.LST"), DirListFile({{"C:\\FILES\\TEN.TXT", "Ten"}}));

  const std::string full_name = "ABCDEFGHIJKLMNOPQ";
  EXPECT_EQ(DirectoryListOfStoppedRun(folder),
            DirectoryListLine("C:\\FILES\\ONE.TXT", "FIRST DIR \x82", full_name) +
                DirectoryListLine("C:\\FILES\\ABCDEFGHIJKLMNOPQRS.T", "", full_name) +
                DirectoryListLine("C:\\FILES\\NUL.TXT" + Blanks(14), "NUL PADDED", full_name) +
                DirectoryListLine("C:\\FILES\\TWO.TXT", "TWO", "Two") +
                DirectoryListLine("C:\\FILES\\\x84.TXT", "SMALL", "Two") +
                DirectoryListLine("C:\\FILES\\\x8E.TXT", "CAPITAL", "Two") +
                DirectoryListLine("C:\\FILES\\EIGHT.TXT", "EIGHT", "Eight  ") + kClosingLine);
}

TEST(DirectoryListTest, MainBoardComesFirstWithItsOwnNameOnly) {
  TempFolder folder;
  Board board = StoppingBoard();
  board.config.main_board = "Yes";
  board.config.conf_select = "1";
  board.conferences = {{"MAIN BOARD", "C:\\PCB\\MAIN.LST", " NOT READ"},
                       {"ONE", "C:\\PCB\\CONF1.LST", ""}};
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\MAIN.LST"), DirListFile({{"C:\\FILES\\MAIN.TXT", "Main"}}));
  folder.Put(HostPathOf("C:\\PCB\\CONF1.LST"),
             DirListFile({{"C:\\FILES\\ONE.TXT", "One"}, {"C:\\FILES\\MAIN.TXT", "Again"}}));
  EXPECT_EQ(DirectoryListOfStoppedRun(folder),
            DirectoryListLine("C:\\FILES\\MAIN.TXT", "MAIN", "MAIN BOARD") +
                DirectoryListLine("C:\\FILES\\ONE.TXT", "ONE", "ONE") + kClosingLine);
}

// The order of the directory list follows the selection walk: items in their order, each
// range ascending, bounds cut to the conferences that exist; repeated conferences add nothing.
TEST(SelectionTest, DirectoryListFollowsTheSelectionWalk) {
  struct Case {
    std::string select;
    std::vector<int> conferences;
  };
  const Case cases[] = {
      {"7,1-3", {7, 1, 2, 3}},
      {"1-5,3-4", {1, 2, 3, 4, 5}},
      {"4,2,4,2", {4, 2}},
      {"10-5", {}},
      {",5", {5}},
      {"5,", {5}},
      {" 1 - 2", {1, 2}},
      {"-2", {1, 2}},
      {"6-20", {6, 7, 8}},
      {"2.5-4", {3, 4}},
      {"x,3", {3}},
      {"ALL ", {}},
      {"0-2", {1, 2}},
      {"0.7e1,3d0", {7, 3}},
      {" 2 ,\t4\t", {2, 4}},
      {"1-3-5", {1, 2, 3}},
      {"+6-+7", {6, 7}},
      {"", {}},
      {"all", {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.select + "]");
    TempFolder folder;
    Board board = StoppingBoard();
    board.config.conf_select = c.select;
    AddNumberedConferences(board, folder, 8);
    board.Write(folder);
    std::string expected;
    for (int k : c.conferences) expected += NumberedLine(k);
    EXPECT_EQ(DirectoryListOfStoppedRun(folder), expected + kClosingLine);
  }
}

TEST(SelectionTest, HundredItemsFitAndAHundredAndFirstStopsTheRun) {
  std::string hundred = "1";
  for (int item = 2; item <= 100; ++item) hundred += ",1";
  {
    TempFolder folder;
    Board board = StoppingBoard();
    board.config.conf_select = hundred;
    AddNumberedConferences(board, folder, 1);
    board.Write(folder);
    EXPECT_EQ(DirectoryListOfStoppedRun(folder), NumberedLine(1) + kClosingLine);
  }
  TempFolder folder;
  Board board;
  board.config.conf_select = hundred + ",1";
  board.config.debug_switch = "DEBUG ON";
  AddNumberedConferences(board, folder, 1);
  board.Write(folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_TRUE(IsErrorReport(run.out, 9)) << run.out;
  EXPECT_EQ(run.exit_status, 1);
  const std::vector<std::string> items(101, "1");
  EXPECT_EQ(folder.Get("clist.$$$"), std::optional<std::string>(CrLf(items)));
  // The log ends with the copy of the selection list that was too long.
  const auto sections = LogSections(folder.Get("debug.htm").value_or(""));
  EXPECT_EQ(Headings(sections), (std::vector<std::string>{"listora.cfg", "clist.$$$"}));
  EXPECT_EQ(SectionLines(sections, "listora.cfg"), folder.Get("listora.cfg"));
  EXPECT_EQ(SectionLines(sections, "clist.$$$"), folder.Get("clist.$$$"));
}

// Once 2500 directories are stored, a new directory ends its conference's reading; later
// conferences are still read, and nothing beyond the 2500th directory is kept.
TEST(DirectoryListTest, FullTableDropsFurtherDirectories) {
  TempFolder folder;
  Board board = StoppingBoard();
  board.conferences.push_back({"BIG", "C:\\PCB\\BIG.LST", ""});
  board.conferences.push_back({"SECOND", "C:\\PCB\\SECOND.LST", ""});
  board.conferences.push_back({"THIRD", "C:\\PCB\\THIRD.LST", ""});
  board.Write(folder);
  auto path = [](int k) { return "C:\\D\\" + std::to_string(10000 + k); };
  std::vector<Directory> big;
  std::string expected;
  for (int k = 1; k <= 2499; ++k) {
    big.push_back({path(k), "D"});
    expected += DirectoryListLine(path(k), "D", "BIG");
  }
  expected += DirectoryListLine(path(2500), "LAST", "SECOND");
  folder.Put(HostPathOf("C:\\PCB\\BIG.LST"), DirListFile(big));
  folder.Put(HostPathOf("C:\\PCB\\SECOND.LST"), DirListFile({{path(1), "known"},
                                                             {path(2500), "last"},
                                                             {path(2501), "over"},
                                                             {path(2), "known"},
                                                             {path(2502), "over"}}));
  folder.Put(HostPathOf("C:\\PCB\\THIRD.LST"),
             DirListFile({{path(3), "known"}, {path(2503), "over"}}));
  EXPECT_EQ(DirectoryListOfStoppedRun(folder), expected + kClosingLine);
}

// A finished run with a list selection logs every section in run order: the copies are of the
// run's own files as they stand (the configuration with all its lines, the skip list), and the
// values are those it read from PCBoard's files and made of them.
TEST(DebugLogTest, ListSelectionLogsEverySectionFromTheRunsFiles) {
  TempFolder folder;
  Board board;
  board.config.conf_select = "2, 1 - 1";
  board.config.main_board = "yes";
  board.config.html_dir = "C:\\web";
  board.config.skip_file = "C:\\PCB\\SKIP.LST";
  board.config.debug_switch = "debug on";
  board.bbs_name = "  Spaced Board  ";
  board.conferences = {{"MAIN BOARD", "C:\\PCB\\MAIN.LST", ""},
                       {"First", "C:\\PCB\\CONF1.LST", ""},
                       {"Second", "C:\\PCB\\CONF2.LST", " Conference"}};
  board.Write(folder);
  std::vector<std::string> config_lines = board.config.Lines();
  config_lines.insert(config_lines.end(), {"EXTRA LINE 14", "  extra line 15"});
  folder.Put("listora.cfg", CrLf(config_lines));
  std::string pcboard_dat = PcboardDat(board.cnames, board.bbs_name);
  pcboard_dat.resize(pcboard_dat.size() - 2);
  folder.Put(HostPathOf("C:\\PCB\\PCBOARD.DAT"), pcboard_dat);
  folder.Put(HostPathOf("C:\\PCB\\SKIP.LST"),
             CrLf({"  c:\\files\\beta.txt  ", "C:\\FILES\\ ALPHA.TXT"}));
  folder.Put(HostPathOf("C:\\PCB\\CONF2.LST"), DirListFile({{"C:\\FILES\\ALPHA.TXT", "Alpha"}}));
  folder.Put(HostPathOf("C:\\PCB\\CONF1.LST"),
             DirListFile({{"c:\\files\\beta.txt", "beta files"}, {"C:\\FILES\\ALPHA.TXT", "A"}}));
  folder.Put(HostPathOf("C:\\FILES\\ALPHA.TXT"), "Some files\r\n");
  // BETA has a text too: only the skip list keeps it from getting a page.
  folder.Put(HostPathOf("C:\\FILES\\BETA.TXT"), "More files\r\n");
  folder.Put("clist.$$$", "STALE\r\n");
  const auto board_files = BoardFiles(folder);

  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(BoardFiles(folder), board_files);

  const auto sections = LogSections(folder.Get("debug.htm").value_or(""));
  EXPECT_EQ(Headings(sections), kListSelectionHeadings);
  EXPECT_EQ(SectionLines(sections, "listora.cfg"), folder.Get("listora.cfg"));
  EXPECT_EQ(SectionLines(sections, "skip directory contents"),
            folder.Get(HostPathOf("C:\\PCB\\SKIP.LST")));
  // The work files are removed by now: their copies hold what the run put into them.
  EXPECT_EQ(SectionLines(sections, "clist.$$$"), CrLf({"2", " 1 - 1"}));
  EXPECT_EQ(SectionLines(sections, "dirlist.$$$"),
            DirectoryListLine("C:\\FILES\\ALPHA.TXT", "ALPHA", "Second Conference") +
                DirectoryListLine("C:\\FILES\\BETA.TXT", "BETA FILES", "First") + kClosingLine);
  EXPECT_EQ(SectionLines(sections, "CONTENTS PAGE"),
            CrLf({Padded("ALPHA", 69) + Padded("1", 10) + "SECOND CONFERENCE"}));
  EXPECT_EQ(SectionLines(sections, "Conference Groups"), CrLf({" 2 "}));
  EXPECT_EQ(SectionLines(sections, "PCBOARD DAT VARIABLES"),
            CrLf({"GenDir$= ", "BBSName$=   Spaced Board  ", "Cnames$= C:\\PCB\\CNAMES"}));
  EXPECT_EQ(SectionLines(sections, "Number of Conferences"), CrLf({"NumOfConferences=  2"}));
  EXPECT_EQ(SectionLines(sections, "File text listings being processed"),
            CrLf({"C:\\FILES\\ALPHA.TXT - C:\\WEB\\DERIR1.HTM"}));
  EXPECT_TRUE(folder.Exists(std::string(kDriveCFolder) + "/web/DERIR1.HTM"));
  EXPECT_EQ(SectionLines(sections, "PCBOARD.DAT"),
            CrLf({"Lines in file: 94", "Line 31: C:\\PCB\\CNAMES", "Line 94:   Spaced Board  "}));
  EXPECT_FALSE(folder.Exists("clist.$$$"));
  EXPECT_FALSE(folder.Exists("dirlist.$$$"));
  EXPECT_FALSE(folder.Exists("contents.$$$"));
}

// With ALL the log has no copies of the inputs and starts with the groups (0 ranges). The
// values come from PCBoard's files as the text-line rule reads them: NUL bytes dropped, a bare
// line feed kept inside its line, a Ctrl-Z ending PCBOARD.DAT, so that its summary counts 110
// of its 120 lines; half a record after the last gives 3.5 conferences.
TEST(DebugLogTest, AllLogsTheBoardValuesAsTheRunReadThem) {
  TempFolder folder;
  Board board;
  board.config.debug_switch = "DEBUG ON";
  board.config.skip_file = "C:\\PCB\\SKIP.LST";
  board.pcboard_dat_lines = 120;
  board.cnames_extra_bytes = board.record_size / 2;
  AddNumberedConferences(board, folder, 3);
  board.conferences[2].dir_list_path = "C:\\PCB\\MISSING.LST";
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\SKIP.LST"), CrLf({"C:\\FILES\\DIR3.TXT"}));
  folder.Put(HostPathOf("C:\\FILES\\DIR3.TXT"), "Skipped\r\n");
  std::string dat = PcboardDat("C:\\PCB\\CN\0AMES"s, "TEST\0 BO\nARD"s, 120);
  dat.insert(dat.find("\r\n" + PcboardDatFiller(111) + "\r\n") + 2, "\x1A");
  folder.Put(HostPathOf("C:\\PCB\\PCBOARD.DAT"), dat);

  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.out;
  const auto sections = LogSections(folder.Get("debug.htm").value_or(""));
  EXPECT_EQ(Headings(sections), std::vector<std::string>(kListSelectionHeadings.begin() + 3,
                                                         kListSelectionHeadings.end()));
  EXPECT_EQ(SectionLines(sections, "Conference Groups"), CrLf({" 0 "}));
  EXPECT_EQ(SectionLines(sections, "PCBOARD DAT VARIABLES"),
            CrLf({"GenDir$= ", "BBSName$= TEST BO\nARD", "Cnames$= C:\\PCB\\CNAMES"}));
  EXPECT_EQ(SectionLines(sections, "Number of Conferences"), CrLf({"NumOfConferences=  3.5"}));
  // Conference 2's list is missing and DIR3 is skipped: no page is written.
  EXPECT_EQ(SectionLines(sections, "dirlist.$$$"),
            NumberedLine(1) + NumberedLine(3) + kClosingLine);
  EXPECT_EQ(SectionLines(sections, "File text listings being processed"), "");
  EXPECT_EQ(SectionLines(sections, "CONTENTS PAGE"), "");
  EXPECT_EQ(SectionLines(sections, "PCBOARD.DAT"),
            CrLf({"Lines in file: 110", "Line 31: C:\\PCB\\CNAMES", "Line 94: TEST BO\nARD"}));
  EXPECT_FALSE(folder.Exists("dirlist.$$$"));
}

// A stopped run leaves the log as far as it got, its copies those of the work files it leaves:
// stopped in the conference stage; stopped by the missing skip list while copying it (list
// selection), after its heading; stopped by it at the first directory line of the conversion
// stage (ALL), after the conversion heading.
TEST(DebugLogTest, StoppedRunLeavesThePartialLog) {
  struct Case {
    const char* name;
    std::string select;
    bool skip_file_missing;
    std::string message;
    std::vector<std::string> headings;
  };
  const std::vector<std::string> board_headings = {"Conference Groups", "PCBOARD DAT VARIABLES"};
  const Case cases[] = {
      {"CNAMES.ADD missing", "ALL", false, "CNAMES.ADD file not found", board_headings},
      // The skip list's heading is written before the list is opened.
      {"skip list missing, list selection",
       "1",
       true,
       "SKIP DIRECTORY file not found",
       {"listora.cfg", "clist.$$$", "skip directory contents"}},
      {"skip list missing, ALL",
       "ALL",
       true,
       "SKIP DIRECTORY file not found",
       {"Conference Groups", "PCBOARD DAT VARIABLES", "Number of Conferences", "dirlist.$$$",
        "File text listings being processed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Board board;
    board.config.debug_switch = "DEBUG ON";
    board.config.conf_select = c.select;
    if (c.skip_file_missing) board.config.skip_file = kMissingSkipFile;
    AddNumberedConferences(board, folder, 1);
    board.Write(folder);
    if (!c.skip_file_missing)
      fs::remove(fs::path(folder.path()) / HostPathOf("C:\\PCB\\CNAMES.ADD"));
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, c.message + "\n");
    EXPECT_EQ(run.exit_status, 1);
    const auto sections = LogSections(folder.Get("debug.htm").value_or(""));
    EXPECT_EQ(Headings(sections), c.headings);
    for (const LogSection& section : sections) {
      if (section.heading == "listora.cfg" || section.heading == "clist.$$$" ||
          section.heading == "dirlist.$$$") {
        EXPECT_EQ(section.lines, folder.Get(section.heading)) << section.heading;
      }
    }
    if (c.select == "ALL") {
      EXPECT_EQ(SectionLines(sections, "PCBOARD DAT VARIABLES"),
                CrLf({"GenDir$= ", "BBSName$= TEST BOARD", "Cnames$= C:\\PCB\\CNAMES"}));
    }
    EXPECT_EQ(SectionLines(sections, "skip directory contents"),
              c.select == "ALL" ? "(no section skip directory contents)" : "");
    EXPECT_EQ(SectionLines(sections, "File text listings being processed"),
              c.skip_file_missing && c.select == "ALL"
                  ? ""
                  : "(no section File text listings being processed)");
  }
}

}  // namespace
}  // namespace listora_test
