// What the operator reads on standard error: the stop of a run named by the DOS path of the
// file involved and the host path it was mapped to, every directory or conference that was
// passed over, and the set-up mistakes that a run takes as written, each with its fix. The
// screen and every file stay as they are without these lines. No byte of a name, a setting or
// a host folder reaches the terminal as a control.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"

namespace listora_test {
namespace {

namespace fs = std::filesystem;

// The host path as a run in the folder writes it: the drive map names drive C: relatively,
// so host paths start at the run's folder.
const std::string kPcb = std::string(kDriveCFolder) + "/pcb";

// A board of one conference with one directory whose text is there, so that a page is
// written.
Board OneDirectoryBoard(const TempFolder& folder) {
  // The board is returned without being written, so a caller can still change its settings and
  // conferences before Board::Write. Element 0 is already the main board with an empty list path,
  // so the conference added here is number 1, the last one the board has.
  Board board;
  board.conferences.push_back({"FIRST", "C:\\PCB\\ONE.LST", ""});
  // The file goes to the lower-case host name while the conference record spells it in upper case,
  // so every run on this board also depends on the look-up that ignores letter case.
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
  // The text is one line long, and other cases count on that: a SkipLines of 1 or more passes over
  // the whole of it and leaves its page empty.
  folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"), "README.TXT        12  01-01-95  Read me\r\n");
  return board;
}

// One way to make a run stop, with what it must print. The exit status is not a field, as the test
// expects 1 for every case.
struct StopCase {
  const char* name;
  // Must write the board itself where the case needs one, since the test does not. NoConfiguration
  // writes nothing, and that absence is the failure it provokes.
  std::function<void(Board&, const TempFolder&)> spoil;
  std::string screen;  // the first line of the plain screen
  // Compared as the whole of standard error, so an extra warning before or after the stop fails
  // the case.
  std::string err;
};

// googletest finds this by argument-dependent look-up when it prints a parameter. Without it the
// struct would be dumped as raw bytes, as it has no stream operator.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to its base; it gives TEST_P a suite name tied to the parameter type.
class StopDiagnosticsTest : public testing::TestWithParam<StopCase> {};

// The order matters: the directory files are put first, then the case breaks something, then the
// program runs once. A case can therefore replace or remove anything that was laid down before it.
TEST_P(StopDiagnosticsTest, NamesTheDosPathAndTheHostPath) {
  const StopCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.spoil(board, folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 1);
  // Takes the text up to the first LF. If the output holds no LF, find gives npos and substr
  // returns all of it, so the comparison still has something to show on failure.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.screen);
  EXPECT_EQ(run.err, c.err);
  // The host path is for the operator's eyes only: not on the screen.
  EXPECT_EQ(run.out.find(kDriveCFolder), std::string::npos);
}

// Writes the board with the change, after it: the board's own files first.
std::function<void(Board&, const TempFolder&)> After(
    std::function<void(Board&, const TempFolder&)> change) {
  // The change is captured by value because the returned function runs long after this call has
  // ended. Write comes first, so a change made to the board object here does not reach the disk by
  // itself: the change has to put the affected file again, as WithConfig does.
  return [change](Board& board, const TempFolder& folder) {
    board.Write(folder);
    change(board, folder);
  };
}

std::function<void(Board&, const TempFolder&)> WithConfig(std::function<void(Config&)> change) {
  // The board is written with its default settings and then listora.cfg alone is replaced. The
  // other files keep the state that fits the defaults, so the changed setting is the single
  // difference from a board that works.
  return After([change](Board& board, const TempFolder& folder) {
    change(board.config);
    folder.Put("listora.cfg", ConfigFile(board.config));
  });
}

// HostPathOf lower-cases the path, which matches the names Board::Write uses. Removing a file that
// is not there is no error for fs::remove, so a misspelt path shows up later, as a run that does
// not stop.
void Remove(const TempFolder& folder, const std::string& dos_path) {
  fs::remove(fs::path(folder.path()) / HostPathOf(dos_path));
}

// The tests are named Failures/StopDiagnosticsTest.NamesTheDosPathAndTheHostPath/ plus the case
// name, so case names must be unique and hold letters, digits or underscores. In the expected host
// paths, a part found on the host has its host spelling and a part not found keeps the spelling of
// the setting: drive_c/pcb/SKIP.LST has the real folder "pcb" and the configured "SKIP.LST".
INSTANTIATE_TEST_SUITE_P(
    Failures, StopDiagnosticsTest,
    testing::Values(
        StopCase{"NoConfiguration", [](Board&, const TempFolder&) {},
                 "LISTORA Config file not found",
                 "listora: error 53 (file not found) at listora.cfg (./listora.cfg): "
                 "./listora.cfg does not exist, in any letter case [line number 100]\n"},
        StopCase{"ConfigurationTooShort", After([](Board&, const TempFolder& folder) {
                   // Three of the 13 settings are there, so the read of the fourth, the PCBoard
                   // folder, meets the end of the file. The file itself is found, which is why
                   // this is error 62 and not 53.
                   folder.Put("listora.cfg", CrLf({"C:\\PCB\\FILES.IDX", "0", "C:\\WEB"}));
                 }),
                 "Error :  62",
                 "listora: error 62 (file too short) at listora.cfg (./listora.cfg): no line "
                 "is left to read [line number 101]\n"},
        StopCase{"MissingPcbFolder",
                 WithConfig([](Config& config) { config.pcb_dir = "C:\\NOPCB"; }), "Error :  76",
                 "listora: error 76 (folder not found) at C:\\NOPCB\\pcboard.dat "
                 "(drive_c/NOPCB/pcboard.dat): drive_c/NOPCB does not exist, in any letter case "
                 "[line number 400]\n"},
        StopCase{"MissingPcboardDat", After([](Board&, const TempFolder& folder) {
                   // The folder stays and just the file goes, which gives error 53. In the case
                   // before this one the folder is absent as well, which gives error 76 and names
                   // the folder as the part that does not exist.
                   Remove(folder, "C:\\PCB\\PCBOARD.DAT");
                 }),
                 "PCB.DAT file not found",
                 "listora: error 53 (file not found) at C:\\PCB\\pcboard.dat "
                 "(" +
                     kPcb + "/pcboard.dat): " + kPcb +
                     "/pcboard.dat does not exist, in any letter case [line number 400]\n"},
        StopCase{"ShortPcboardDat",
                 [](Board& board, const TempFolder& folder) {
                   board.pcboard_dat_lines = 93;
                   board.Write(folder);
                 },
                 "Error :  62",
                 "listora: error 62 (file too short) at C:\\PCB\\pcboard.dat (" + kPcb +
                     "/pcboard.dat): it ends after line 93, before line 94 [line number 401]\n"},
        StopCase{"IndexNamingAFolder",
                 WithConfig([](Config& config) { config.index_file = "C:\\PCB"; }), "Error :  75",
                 "listora: error 75 (path or file access error) at C:\\PCB (" + kPcb +
                     "): " + kPcb + " is a folder, not a file [line number 700]\n"},
        StopCase{"EmptyIndexPath", WithConfig([](Config& config) { config.index_file = ""; }),
                 "Error :  64",
                 "listora: error 64 (bad file name): the path is empty [line number 700]\n"},
        StopCase{"MissingConferenceAdditions", After([](Board&, const TempFolder& folder) {
                   Remove(folder, "C:\\PCB\\CNAMES.ADD");
                 }),
                 "CNAMES.ADD file not found",
                 "listora: error 53 (file not found) at C:\\PCB\\CNAMES.add (" + kPcb +
                     "/CNAMES.add): " + kPcb +
                     "/CNAMES.add does not exist, in any letter case [line number 501]\n"},
        StopCase{"RecordSizeZero",
                 [](Board& board, const TempFolder& folder) {
                   // The zero goes into the two-byte header of CNAMES.@@@. With R = 0 the records
                   // are empty and a path would start at (n + 1) x 0 - 64, before the file, so the
                   // builder leaves the paths out and the header is what the run has to refuse.
                   board.record_size = 0;
                   board.Write(folder);
                 },
                 "Error :  11",
                 "listora: error 11 (record size 0) at C:\\PCB\\CNAMES.@@@ (" + kPcb +
                     "/cnames.@@@): its first two bytes give a record size of 0 "
                     "[line number 504]\n"},
        StopCase{"MissingSkipList",
                 WithConfig([](Config& config) { config.skip_file = "C:\\PCB\\SKIP.LST"; }),
                 "SKIP DIRECTORY file not found",
                 "listora: error 53 (file not found) at C:\\PCB\\SKIP.LST (" + kPcb +
                     "/SKIP.LST): " + kPcb +
                     "/SKIP.LST does not exist, in any letter case [line number 805]\n"},
        StopCase{"MissingMembersList",
                 WithConfig([](Config& config) { config.members_file = "C:\\PCB\\DO.LNK"; }),
                 "do.lnk file not found",
                 "listora: error 53 (file not found) at C:\\PCB\\DO.LNK (" + kPcb + "/DO.LNK): " +
                     kPcb + "/DO.LNK does not exist, in any letter case [line number 903]\n"},
        // The drive's folder itself is missing: the classic mistake of a new drive map.
        StopCase{"DriveFolderMissing", After([](Board& board, const TempFolder& folder) {
                   // Two files must change together: the setting that names drive W: and the map
                   // that sends it to "www", a folder nothing creates. Drive C: stays mapped, so
                   // the run reads the whole board and stops at the first page it has to write.
                   board.config.html_dir = "W:";
                   folder.Put("listora.cfg", ConfigFile(board.config));
                   folder.Put("listora.drv",
                              DriveMapFile({{'C', std::string(kDriveCFolder)}, {'W', "www"}}));
                 }),
                 "Error :  76",
                 "listora: error 76 (folder not found) at W:\\DERIR1.HTM (www/DERIR1.HTM): "
                 "drive W: is www, which does not exist: www does not exist in the current "
                 "folder [line number 905]\n"},
        StopCase{"DriveNotMapped", WithConfig([](Config& config) { config.html_dir = "Q:\\WEB"; }),
                 "Error :  76",
                 "listora: error 76 (folder not found) at Q:\\WEB\\DERIR1.HTM: drive Q: is not "
                 "in listora.drv [line number 905]\n"},
        StopCase{"DriveMapLineNotUnderstood", After([](Board&, const TempFolder& folder) {
                   folder.Put("listora.drv", "# the board\nC: drive_c\nW\n");
                 }),
                 "LISTORA Drive map error in listora.drv line 3",
                 "listora: warning: listora.drv (./listora.drv): line 3 is not understood, so "
                 "the run stops: write each line as a drive letter and a colon, then the host "
                 "folder (C: /srv/pcb), or begin it with # as a comment\n"},
        StopCase{"BoardNameTooLongForTheIndexTitle",
                 [](Board& board, const TempFolder& folder) {
                   // 61 is one more than the 60 characters the index title can take and still
                   // below the 77 of a page's name line, so the title alone can refuse it. The
                   // next line takes conference 1 away, which leaves the main board with its empty
                   // list path and no directory to convert.
                   board.bbs_name = std::string(61, 'B');
                   board.conferences.pop_back();
                   board.Write(folder);
                 },
                 "Error :  5",
                 "listora: error 5 (invalid argument) at C:\\PCB\\pcboard.dat (" + kPcb +
                     "/pcboard.dat): line 94, the board name, has 61 characters, too many to "
                     "centre in the index page's title (at most 60) [line number 1104]\n"},
        StopCase{"BoardNameTooLongForAPage",
                 [](Board& board, const TempFolder& folder) {
                   // 78 is one more than a page's name line can take. It is over the index title's
                   // 60 as well, but the conference is kept here, and the expected message shows
                   // that the page's limit is the one met first.
                   board.bbs_name = std::string(78, 'B');
                   board.Write(folder);
                 },
                 "Error :  5",
                 "listora: error 5 (invalid argument) at C:\\PCB\\pcboard.dat (" + kPcb +
                     "/pcboard.dat): line 94, the board name, has 78 characters, too many to "
                     "centre in a page's name line (at most 77) [line number 907]\n"}),
    [](const testing::TestParamInfo<StopCase>& param_info) { return param_info.param.name; });

// One fault that costs the run a page or a conference but does not stop it. Status 0 and a written
// index page are common to these cases, so they are in the test and not here.
struct PassOverCase {
  const char* name;
  // Has to call Board::Write itself, after its changes to the board object: the test goes straight
  // from this call to the run.
  std::function<void(Board&, const TempFolder&)> spoil;
  std::string err;
};

void PrintTo(const PassOverCase& c, std::ostream* os) { *os << c.name; }

class PassOverDiagnosticsTest : public testing::TestWithParam<PassOverCase> {};

// The exact comparison of standard error proves two things at once: the fault is told, and nothing
// else on the board is. The index page must exist as well, so a run that gave up after its warning
// would fail.
TEST_P(PassOverDiagnosticsTest, WarnsAndTheRunFinishes) {
  const PassOverCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.spoil(board, folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, c.err);
  EXPECT_TRUE(folder.Exists(HostPathOf("C:\\WEB\\dovora.htm")));
}

INSTANTIATE_TEST_SUITE_P(
    PassOvers, PassOverDiagnosticsTest,
    testing::Values(
        PassOverCase{"MissingDirectoryText",
                     [](Board& board, const TempFolder& folder) {
                       // Replaces the list put by OneDirectoryBoard. The directory without a text
                       // comes first and still takes number 1 in the message; the one after it is
                       // good and must bring no second warning.
                       folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                  DirListFile({{"C:\\FILES\\GONE.TXT", "Gone"},
                                               {"C:\\FILES\\ONE.TXT", "One"}}));
                       board.Write(folder);
                     },
                     "listora: warning: passed over page 1 of the directory list after error 53 "
                     "(file not found) at C:\\FILES\\GONE.TXT (drive_c/files/GONE.TXT): "
                     "drive_c/files/GONE.TXT does not exist, in any letter case "
                     "[line number 900]\n"},
        PassOverCase{"DirectoryTextInAMissingFolder",
                     [](Board& board, const TempFolder& folder) {
                       // Here the folder is absent and not just the file, so the error is 76
                       // instead of 53 and the detail ends at drive_c/NOFILES, the first part of
                       // the path that was not found.
                       folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                  DirListFile({{"C:\\NOFILES\\ONE.TXT", "Gone"}}));
                       board.Write(folder);
                     },
                     "listora: warning: passed over page 1 of the directory list after error 76 "
                     "(folder not found) at C:\\NOFILES\\ONE.TXT (drive_c/NOFILES/ONE.TXT): "
                     "drive_c/NOFILES does not exist, in any letter case [line number 900]\n"},
        PassOverCase{"MissingDirectoryListFile",
                     [](Board& board, const TempFolder& folder) {
                       // Conference 2 names a list file that does not exist. Conference 3 shares
                       // the good list of conference 1, so a single warning means that the
                       // conferences before and after the bad one were read without trouble.
                       board.conferences.push_back({"SECOND", "C:\\PCB\\TWO.LST", ""});
                       board.conferences.push_back({"THIRD", "C:\\PCB\\ONE.LST", ""});
                       board.Write(folder);
                     },
                     "listora: warning: passed over the rest of conference 2 (SECOND) after "
                     "error 53 (file not found) at C:\\PCB\\TWO.LST (" +
                         kPcb + "/TWO.LST): " + kPcb +
                         "/TWO.LST does not exist, in any letter case [line number 602]\n"}),
    [](const testing::TestParamInfo<PassOverCase>& param_info) { return param_info.param.name; });

// A setting that is taken as written although it looks like a slip. The exit status is a field
// because in two of the cases the setting, or another one beside it, also stops the run.
struct HintCase {
  const char* name;
  // Gets the settings alone and runs before Board::Write, so unlike the spoil functions above it
  // does not write anything.
  std::function<void(Config&)> change;
  int exit_status;
  std::string err;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

// The parameterized tests are registered as Hints/SetupHintTest. That prefix keeps them apart from
// the plain TESTs further down, which use the name SetupHintTest with googletest's own base class;
// one suite cannot mix two fixture classes.
class SetupHintTest : public testing::TestWithParam<HintCase> {};

// Each hint stands alone on standard error and changes nothing of the run: its screen and
// exit status are those of the same board without the hint's check.
TEST_P(SetupHintTest, TellsTheFix) {
  // The screen is not compared here; what is checked is that standard error is exactly the
  // expected text and that the status is the one the setting leads to.
  const HintCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.change(board.config);
  board.Write(folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.err, c.err);
}

// The start of every message about a line of listora.cfg. The part in brackets is the host path,
// written relative to the run's folder, so it does not depend on where the temporary folder lies.
const std::string kConfigHint = "listora: warning: listora.cfg (./listora.cfg): ";

// The first four cases put a blank beside a keyword in four different settings. " yes" and "none "
// are in lower case and still get their hint, so letter case must not hide the slip. Where the
// setting also stops the run, as "none " does when it is opened as a skip list, the hint stands
// before the error, as both share one stream in the order they are told.
INSTANTIATE_TEST_SUITE_P(
    Hints, SetupHintTest,
    testing::Values(
        HintCase{"AllWithATrailingBlank", [](Config& config) { config.conf_select = "ALL "; }, 0,
                 kConfigHint +
                     "line 12, ConfSelect, reads \"ALL \" and so is a list that selects no "
                     "conference, not ALL: remove the blanks around ALL\n"},
        HintCase{"YesWithALeadingBlank", [](Config& config) { config.main_board = " yes"; }, 0,
                 kConfigHint +
                     "line 11, MainBoard, reads \" yes\" and so is off, not YES: remove the "
                     "blanks around YES\n"},
        HintCase{"FtpWithATrailingBlank", [](Config& config) { config.link_mode = "FTP "; }, 0,
                 kConfigHint +
                     "line 10, LinkMode, reads \"FTP \" and so is no links, not FTP: remove the "
                     "blanks around FTP\n"},
        HintCase{"NoneWithATrailingBlank", [](Config& config) { config.skip_file = "none "; }, 1,
                 kConfigHint +
                     "line 5, SkipFile, reads \"none \" and so is the name of a skip list, not "
                     "NONE: remove the blanks around NONE\n"
                     "listora: error 53 (file not found) at none  (./none ): ./none  does not "
                     "exist, in any letter case [line number 805]\n"},
        HintCase{"UrlBaseWithoutItsSlash",
                 [](Config& config) {
                   // The link mode is switched from its default NO so that the base is really used
                   // for links. The base itself differs from the default by its last slash alone.
                   config.link_mode = "URL";
                   config.url_base = "http://www.example.com/files";
                 },
                 0,
                 kConfigHint +
                     "line 9, UrlBase, \"http://www.example.com/files\" does not end in \"/\", "
                     "so every link runs it into the file's folder: end it with \"/\"\n"},
        HintCase{"WebBaseWithItsScheme",
                 [](Config& config) { config.web_base = "http://files.example/files"; }, 0,
                 kConfigHint +
                     "line 8, WebBase, \"http://files.example/files\" begins with \"http://\", "
                     "so the index page's links, which put \"http://\" before it, begin "
                     "\"http://http://\": leave out \"http://\", as in "
                     "\"files.example/files\"\n"},
        // Stopped before the conversion, so that no page goes to the host's top folder.
        HintCase{"EmptyHtmlDir",
                 [](Config& config) {
                   // Two settings change: the empty folder earns the hint, and the index that does
                   // not exist causes the stop, hence status 1 and the second line of the expected
                   // text.
                   config.html_dir = "";
                   config.index_file = "C:\\PCB\\NO.IDX";
                 },
                 1,
                 kConfigHint +
                     "line 3, HtmlDir, is empty, so the pages go to the top folder \\: write the "
                     "folder of the pages there, such as C:\\WEB\n"
                     "listora: error 53 (file not found) at C:\\PCB\\NO.IDX (" +
                     kPcb + "/NO.IDX): " + kPcb +
                     "/NO.IDX does not exist, in any letter case [line number 700]\n"}),
    [](const testing::TestParamInfo<HintCase>& param_info) { return param_info.param.name; });

// Saved with Unix line ends, the file reads as one line and the run stops with error 62; the
// hint gives the command that converts it.
TEST(SetupHintTest, AConfigurationWithUnixLineEndsGetsItsConversionCommand) {
  // The board needs no conference, as the run ends while it reads the settings. Write first puts a
  // correct listora.cfg, which is then overwritten with the same 13 lines ended by LF.
  TempFolder folder;
  Board board;
  board.Write(folder);
  folder.Put("listora.cfg", Lf(board.config.Lines()));
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 1);
  // Checks the full three-line report, where the table of stops above compares just the first
  // line.
  EXPECT_TRUE(IsErrorReport(run.out, 62)) << run.out;
  EXPECT_EQ(run.err,
            kConfigHint +
                "its lines end in line feeds alone, so they read as one line: give them CR LF "
                "ends with  sed -i 's/\\r*$/\\r/' listora.cfg  (or unix2dos listora.cfg)\n"
                "listora: error 62 (file too short) at listora.cfg (./listora.cfg): no line is "
                "left to read [line number 101]\n");
}

// A members-list line with a blank after the path never matches: the page is marked for
// members only, as without the hint.
TEST(SetupHintTest, AMembersListLineWithATrailingBlankIsTold) {
  // The stray blank must be told without changing its effect, so this test also opens the page and
  // looks for the heading that the failed match leads to.
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  board.config.members_file = "C:\\PCB\\DO.LNK";
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\DO.LNK"), CrLf({"C:\\FILES\\OTHER.TXT", "C:\\FILES\\ONE.TXT "}));
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0);
  // The host name is "do.lnk" here because the file was found. In the MissingMembersList case the
  // same setting is shown as "DO.LNK", since there was no host name to take.
  EXPECT_EQ(run.err, "listora: warning: C:\\PCB\\DO.LNK (" + kPcb +
                         "/do.lnk): line 2 \"C:\\FILES\\ONE.TXT \" has a blank before or after "
                         "the path, so it matches no directory and that directory's page is "
                         "for members only: remove the blank\n");
  // The page name is joined by hand because the program writes it in upper case; HostPathOf would
  // lower-case it and look for another file.
  const std::optional<std::string> page = folder.Get(HostPathOf("C:\\WEB") + "/DERIR1.HTM");
  // An ASSERT and not an EXPECT: the next line reads through the optional, which is undefined when
  // it is empty.
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("<center>FILES FOR MEMBERS ONLY</center>"), std::string::npos);
}

// A board set up right tells nothing on standard error.
TEST(SetupHintTest, ARightSetUpTellsNothing) {
  // Turns on the two features that could bring a hint, URL links and the members list, and sets
  // both up correctly: the default UrlBase ends in a slash and the list's line has no blank. A
  // check that warned too eagerly would fail here.
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  board.config.link_mode = "URL";
  board.config.members_file = "C:\\PCB\\DO.LNK";
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\DO.LNK"), CrLf({"C:\\FILES\\ONE.TXT"}));
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
}

// One set of settings or files with the warnings it must bring. The text is empty for a set-up
// that must pass in silence, so the table also guards against false alarms.
struct WarningCase {
  const char* name;
  // Runs before Board::Write, the other way round from a spoil function. It may change the board
  // object or put list and text files, but one of the board's own files put here would be
  // overwritten.
  std::function<void(Board&, const TempFolder&)> change;
  std::string err;  // the whole of standard error, of the check and of the run alike
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class SettingWarningTest : public testing::TestWithParam<WarningCase> {};

// A setting read in a way the operator most likely did not mean, and a run that publishes an
// empty site, are told on standard error by the check and by the run, with --quiet too (cron
// mails them), and change neither the exit status nor the screen.
TEST_P(SettingWarningTest, TheCheckAndAQuietRunTellTheSame) {
  // Both runs use the same folder, with the check first, while no page from a run is there. The
  // same expected text serves for the two, so a warning added to one of them has to be added to
  // the other.
  const WarningCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.change(board, folder);
  board.Write(folder);
  const RunResult check = RunListora(folder.path(), {"--check"});
  const RunResult run = RunListora(folder.path(), {"--quiet"});
  EXPECT_EQ(check.exit_status, 0) << check.out;
  // The LF in front makes sure that this is the whole last line of the report and not the tail of
  // a longer one.
  EXPECT_TRUE(check.out.ends_with("\na run can go ahead\n")) << check.out;
  EXPECT_EQ(check.err, c.err);
  EXPECT_EQ(run.exit_status, 0);
  // With --quiet the screen output must be empty, so the warnings compared below can come from
  // standard error alone.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
  EXPECT_TRUE(folder.Exists(HostPathOf("C:\\WEB\\dovora.htm")));
}

// What each warning names: the setting in listora.cfg, the HTML folder, or the index page.
const std::string kWebHint = "listora: warning: C:\\WEB\\ (drive_c/web): ";
// The index page appears in lower case in the DOS path as well, as that is how the program names
// it; it needs no look-up to get there.
const std::string kIndexHint = "listora: warning: C:\\WEB\\dovora.htm (drive_c/web/dovora.htm): ";
// The shared end of the warnings on how SkipLines was read. It starts with the colon and holds the
// line's LF, so it follows the reading directly and another message can follow it.
const std::string kHeaderLinesFix =
    ": write the number of header lines at the top of the directory texts in digits, \"0\" for "
    "none\n";
// Worded for a count of 1, with "header line" in the singular. The "3x" case therefore spells out
// its own text with 3.
const std::string kEveryLineOfTheText =
    "passes over 1 header line at the top of each directory text, which is every line of the "
    "text converted, so every page is empty: write the number of header lines the texts have, "
    "\"0\" for none\n";

// The directory text has one line, which decides how many warnings a SkipLines case gets. "3x" is
// read as 3 and "1E0" as 1, so each brings two: how it was read, and that no line is left. A plain
// "1" brings the second alone. "two" is read as 0 and keeps the line, so it brings the first
// alone. ConfSelect works alike: "1, x" and "1-0,1" still select conference 1 and get one warning,
// while "2" and "a-b" select nothing and get a second one for the empty index.
INSTANTIATE_TEST_SUITE_P(
    Warnings, SettingWarningTest,
    testing::Values(
        WarningCase{"SoundSetUp", [](Board&, const TempFolder&) {}, ""},
        WarningCase{"SkipLinesWithBlanksAround",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = " 0 "; }, ""},
        WarningCase{"SkipLinesEmpty",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = ""; }, ""},
        WarningCase{"SkipLinesNegative",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = "-3"; },
                    kConfigHint +
                        "line 2, SkipLines, reads \"-3\" as a number below 0, so every directory "
                        "text is passed over whole and every page is empty" +
                        kHeaderLinesFix},
        WarningCase{"SkipLinesInWords",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = "two"; },
                    kConfigHint +
                        "line 2, SkipLines, reads \"two\" as 0, so no header line is passed over" +
                        kHeaderLinesFix},
        WarningCase{"SkipLinesWithAWordAfter",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = "3x"; },
                    kConfigHint +
                        "line 2, SkipLines, reads \"3x\" as 3, so 3 header lines are passed over" +
                        kHeaderLinesFix + kConfigHint +
                        "line 2, SkipLines, passes over 3 header lines at the top of each "
                        "directory text, which is every line of the text converted, so every page "
                        "is empty: write the number of header lines the texts have, \"0\" for "
                        "none\n"},
        WarningCase{"SkipLinesWithAFraction",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = "2.5"; },
                    kConfigHint +
                        "line 2, SkipLines, reads \"2.5\" as a number that is not whole, so every "
                        "directory text is passed over whole and every page is empty" +
                        kHeaderLinesFix},
        WarningCase{
            "SkipLinesWithAnExponent",
            [](Board& board, const TempFolder&) { board.config.skip_lines = "1E0"; },
            kConfigHint + "line 2, SkipLines, reads \"1E0\" as 1, so 1 header line is passed over" +
                kHeaderLinesFix + kConfigHint + "line 2, SkipLines, " + kEveryLineOfTheText},
        WarningCase{"SkipLinesOverEveryLine",
                    [](Board& board, const TempFolder&) { board.config.skip_lines = "1"; },
                    kConfigHint + "line 2, SkipLines, " + kEveryLineOfTheText},
        WarningCase{"ConfSelectSound",
                    [](Board& board, const TempFolder&) { board.config.conf_select = "1"; }, ""},
        WarningCase{"ConfSelectItemNotUnderstood",
                    [](Board& board, const TempFolder&) { board.config.conf_select = "1, x"; },
                    kConfigHint +
                        "line 12, ConfSelect, item \" x\" is neither a conference number nor a "
                        "range such as 2-5: it reads as 0, which selects no conference: write "
                        "conference numbers and ranges, such as 1-3,7\n"},
        WarningCase{"ConfSelectBeyondTheLastConference",
                    [](Board& board, const TempFolder&) { board.config.conf_select = "2"; },
                    kConfigHint +
                        "line 12, ConfSelect, item \"2\" goes beyond the board's conferences (the "
                        "board's last conference is 1), so it selects no conference: write the "
                        "conferences the board has, or ALL\n" +
                        kConfigHint +
                        "line 12, ConfSelect, \"2\" selects no conference, so the run converts no "
                        "directory and the index page has no row: write the conferences to "
                        "convert, such as 1-3,7, or ALL\n"},
        WarningCase{"ConfSelectBackwards",
                    [](Board& board, const TempFolder&) { board.config.conf_select = "1-0,1"; },
                    kConfigHint +
                        "line 12, ConfSelect, item \"1-0\" runs backwards, so it selects no "
                        "conference: write it \"0-1\"\n"},
        WarningCase{"ConfSelectOfLettersAlone",
                    [](Board& board, const TempFolder&) { board.config.conf_select = "a-b"; },
                    kConfigHint +
                        "line 12, ConfSelect, item \"a-b\" is neither a conference number nor a "
                        "range such as 2-5: it reads as 0, which selects no conference: write "
                        "conference numbers and ranges, such as 1-3,7\n" +
                        kConfigHint +
                        "line 12, ConfSelect, \"a-b\" selects no conference, so the run converts "
                        "no directory and the index page has no row: write the conferences to "
                        "convert, such as 1-3,7, or ALL\n"},
        WarningCase{"SkipListNamesEveryDirectory",
                    [](Board& board, const TempFolder& folder) {
                      // The skip list names the board's one directory, so no page is converted and
                      // the index has no row. The list is a valid one, so the warning is about the
                      // result and names the index page, not a line of listora.cfg.
                      board.config.skip_file = "C:\\PCB\\SKIP.LST";
                      folder.Put(HostPathOf("C:\\PCB\\SKIP.LST"), "C:\\FILES\\ONE.TXT\r\n");
                    },
                    kIndexHint +
                        "the index page has no row, as the directory-list file of the "
                        "conference listed names no directory, or the skip list names each one: "
                        "the set-up check, listora --check, tells what became of each\n"},
        WarningCase{"TextsWithoutAFileEntry",
                    [](Board&, const TempFolder& folder) {
                      // Replaces the good text with two lines that each miss one half of the rule
                      // for an entry: " Read me" is long enough but starts with a blank, and "ab"
                      // starts well but has 2 bytes where 3 are needed. The page is still written,
                      // so the index has its row and the warning names the folder.
                      folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"), " Read me\r\nab\r\n");
                    },
                    kWebHint +
                        "the page converted holds no file entry (a line of 3 bytes or more that "
                        "does not start with a blank), so the site lists no file: see that the "
                        "directory-list files name the board's file listings, and that SkipLines "
                        "(line 2 of listora.cfg) passes over their header lines only\n"}),
    [](const testing::TestParamInfo<WarningCase>& param_info) { return param_info.param.name; });

// True when `text` reaches a terminal as characters only: well-formed UTF-8 holding no C0
// control but LF, no DEL, no C1 control (U+0080 to U+009F), no bidirectional control (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which reorders the line shown, and no
// byte outside a sequence (a lone 0x9B is the CSI of a terminal that reads 8-bit controls).
bool HoldsNoControl(std::string_view text) {
  // The loop has no step of its own: the body moves i by 1 for an ASCII byte and by the length of
  // the sequence otherwise, so i stands on a first byte at the top of each pass. Empty text holds
  // no control and gives true.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      // LF is the one control let through, as the outputs are made of lines. A tab or a CR counts
      // as a control here, and so does DEL, which lies above the range below 32.
      if ((lead < 32 && lead != '\n') || lead == 127) return false;
      ++i;
      continue;
    }
    // The first byte gives the length: 0xC3 gives 2 and 0xE2 gives 3. A byte from 0x80 to 0xBF can
    // only continue a sequence, so in this place it gives 0 and the text is refused; a lone 0x9B
    // ends here.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Also keeps the reads below inside the text: "\xe2\x82" at the very end asks for 3 bytes
    // where 2 are left, and is refused before a third is touched.
    if (length == 0 || i + length > text.size()) return false;
    // The shift leaves the payload bits of the first byte: a mask of 0x1F for length 2, 0x0F for 3
    // and 0x07 for 4.
    char32_t code_point = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      // A following byte must have the form 10xxxxxx. This catches a sequence cut short in the
      // middle of the text, where a "/" or a letter stands in place of its next byte.
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds 6 bits. For E2 80 AE the value goes from 0x2 to 0x80 and then to
      // 0x202E, the right-to-left override.
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // The smallest value that needs this length. A shorter value in a longer form is refused, as
    // it could hide a control: C0 9B decodes to 0x1B, which is ESC, and falls below 0x80.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code_point < least || code_point > 0x10FFFF) return false;
    // Surrogates are not characters in UTF-8. ED A0 80 decodes to 0xD800 and is refused here,
    // though its bytes have the right form.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
    // Values below 0x80 were refused above, so this catches U+0080 to U+009F alone: C2 9D gives
    // 0x9D and fails, while the cent sign, U+00A2, passes.
    if (code_point <= 0x9F) return false;
    const bool bidi = code_point == 0x061C || code_point == 0x200E || code_point == 0x200F ||
                      (code_point >= 0x202A && code_point <= 0x202E) ||
                      (code_point >= 0x2066 && code_point <= 0x2069);
    if (bidi) return false;
    i += length;
  }
  return true;
}

// A name, setting or path that carries control bytes, and how they must be shown. There is no exit
// status, as some cases stop the run and others just warn or say nothing.
struct HostileCase {
  const char* name;
  // Writes the board itself, as in the tables of stops and pass-overs; the test does not call
  // Write.
  std::function<void(Board&, const TempFolder&)> spoil;
  std::string err;         // the run's whole standard error
  std::string check_line;  // a line of the check's report, or empty
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileTextTest : public testing::TestWithParam<HostileCase> {};

// Names, settings and paths with bytes that a terminal takes as commands: ESC ] 0; ... BEL sets
// the window title, ESC [6n makes the terminal type the cursor position into the shell, and
// 0x9B is the one-byte CSI. They reach standard error and the check's report as \xHH, in a run
// and in --check alike, and the plain screen keeps its glyphs.
TEST_P(HostileTextTest, ReachesTheTerminalAsCharactersOnly) {
  // The expected text pins the exact form of the run's messages. The check's standard error is not
  // compared word for word, but it goes through HoldsNoControl with the other three outputs.
  const HostileCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.spoil(board, folder);
  const RunResult check = RunListora(folder.path(), {"--check"});
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.err, c.err);
  if (!c.check_line.empty()) {
    // The LF added to the line anchors its end and not its start, so the report may indent the
    // line or put something before it, but nothing after it.
    EXPECT_NE(check.out.find(c.check_line + "\n"), std::string::npos) << check.out;
  }
  // All four streams are tested even where a case expects no message, since the screen and the
  // report may quote the same name.
  for (const std::string* text : {&run.out, &run.err, &check.out, &check.err}) {
    EXPECT_TRUE(HoldsNoControl(*text)) << *text;
  }
}

// The board's files as written by Board::Write, with drive C: moved to the host folder `name`.
void MoveDriveC(const TempFolder& folder, const std::string& name) {
  // Must come after Board::Write, which creates the folder and a drive map that names it; the map
  // is put again to follow the move. Files put earlier through HostPathOf move along, but one put
  // afterwards would land in a new drive_c that the run does not read.
  fs::rename(fs::path(folder.path()) / kDriveCFolder, fs::path(folder.path()) / name);
  folder.Put("listora.drv", DriveMapFile({{'C', name}}));
}

// 10 bytes long, which leaves room in the 14-byte conference name for the 3 bytes that the first
// case adds.
const std::string kTitle = "\x1b]0;PWNED\x07";
// The same text as it must be shown: ESC and BEL each become a backslash, an x and two upper-case
// hex digits, and the printable characters between them stay as they are.
const std::string kShownTitle = "\\x1B]0;PWNED\\x07";

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileTextTest,
    testing::Values(
        HostileCase{"ConferenceName",
                    [](Board& board, const TempFolder& folder) {
                      // The literal is split because a hex escape takes every hex digit that
                      // follows, so "\x9b6n" would read the 6 as part of the number. The byte 0x9B
                      // is expected as U+00A2: board text is shown through code page 437, where
                      // that byte is the cent sign, so it needs no \x form.
                      board.conferences.push_back({kTitle + "\x9b"
                                                            "6n",
                                                   "C:\\PCB\\TWO.LST", ""});
                      board.Write(folder);
                    },
                    "listora: warning: passed over the rest of conference 2 (" + kShownTitle +
                        "\u00a2"
                        "6n) after error 53 (file not found) at C:\\PCB\\TWO.LST (" +
                        kPcb + "/TWO.LST): " + kPcb +
                        "/TWO.LST does not exist, in any letter case [line number 602]\n",
                    ""},
        HostileCase{"BoardName",
                    [](Board& board, const TempFolder& folder) {
                      // The blank ends the hex escape, as B is itself a hex digit. A board name
                      // like this is no fault, so the run's standard error stays empty and the
                      // check's report is where the name is quoted.
                      board.bbs_name = kTitle + "\x9b BBS";
                      board.Write(folder);
                    },
                    "",
                    "PCBOARD.DAT \"C:\\PCB\\pcboard.dat\" -> drive_c/pcb/pcboard.dat: readable, "
                    "board name \"" +
                        kShownTitle + "\u00a2 BBS\""},
        HostileCase{"HtmlDirOnAnUnmappedDrive",
                    [](Board& board, const TempFolder& folder) {
                      // Board::Write maps drive C: alone, so W: has no host folder and the message
                      // shows just the DOS path. The path's own backslash is not doubled: it
                      // stands directly before the \x1B that replaces ESC. DEL is shown as \x7F.
                      board.config.html_dir = "W:\\\x1b[6n\x7f";
                      board.Write(folder);
                    },
                    "listora: error 76 (folder not found) at W:\\\\x1B[6n\\x7F\\DERIR1.HTM: drive "
                    "W: is not in listora.drv [line number 905]\n",
                    "line 3 HtmlDir \"W:\\\\x1B[6n\\x7F\" -> (drive W: is not in listora.drv): "
                    "error 76 (folder not found): no page can be written, a run stops here"},
        HostileCase{"HtmlDirOnDriveC",
                    [](Board& board, const TempFolder& folder) {
                      // On a mapped drive the same bytes reach the message through both the DOS
                      // path and the host path, so both have to be escaped. The existing folder
                      // "web" must not be taken for this longer name.
                      board.config.html_dir = "C:\\WEB\x1b[6n";
                      board.Write(folder);
                    },
                    "listora: error 76 (folder not found) at C:\\WEB\\x1B[6n\\DERIR1.HTM "
                    "(drive_c/WEB\\x1B[6n/DERIR1.HTM): drive_c/WEB\\x1B[6n does not exist, in "
                    "any letter case [line number 905]\n",
                    "line 3 HtmlDir \"C:\\WEB\\x1B[6n\" -> drive_c/WEB\\x1B[6n: error 76 (folder "
                    "not found): no page can be written, a run stops here"},
        HostileCase{"UrlBase",
                    [](Board& board, const TempFolder& folder) {
                      // The URL mode brings the base into use. It ends in BEL and not in a slash,
                      // so the hint about the slash is drawn out and has to quote the setting; the
                      // run itself is not stopped.
                      board.config.link_mode = "URL";
                      board.config.url_base = "http://x/" + kTitle;
                      board.Write(folder);
                    },
                    kConfigHint + "line 9, UrlBase, \"http://x/" + kShownTitle +
                        "\" does not end in \"/\", so every link runs it into the file's folder: "
                        "end it with \"/\"\n",
                    "line 9 UrlBase \"http://x/" + kShownTitle + "\": prefix of the file links"},
        HostileCase{"DirectoryTextPath",
                    [](Board& board, const TempFolder& folder) {
                      // The path comes back as "[6N.TXT": the path from the list is upper-cased,
                      // so the n of the sequence changes too. The \x1B form is made from the ESC
                      // byte when the message is written. The second directory is good and brings
                      // no warning.
                      folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                 DirListFile({{"C:\\FILES\\\x1b[6n.TXT", "Gone"},
                                              {"C:\\FILES\\ONE.TXT", "One"}}));
                      board.Write(folder);
                    },
                    "listora: warning: passed over page 1 of the directory list after error 53 "
                    "(file not found) at C:\\FILES\\\\x1B[6N.TXT (drive_c/files/\\x1B[6N.TXT): "
                    "drive_c/files/\\x1B[6N.TXT does not exist, in any letter case "
                    "[line number 900]\n",
                    "directory text \"C:\\FILES\\\\x1B[6N.TXT\" -> drive_c/files/\\x1B[6N.TXT: "
                    "error 53 (file not found), passed over: no page"},
        // Raw C1 bytes and C1 characters in UTF-8, in a drive's folder that does not exist.
        HostileCase{"DriveFolderWithC1",
                    [](Board& board, const TempFolder& folder) {
                      // The setting is changed before Write, which puts listora.cfg, and the drive
                      // map after it, as Write puts a map of its own that would replace this one.
                      board.config.html_dir = "W:";
                      board.Write(folder);
                      // A host folder name is not board text, so here 0x9B is shown as \x9B and
                      // not as a cent sign. The pair C2 9D is well-formed UTF-8 for U+009D, a C1
                      // control, and is shown as its two bytes. The literal is split so that the 6
                      // does not join the escape before it.
                      folder.Put("listora.drv", DriveMapFile({{'C', std::string(kDriveCFolder)},
                                                              {'W',
                                                               "www\x9b"
                                                               "6n\xc2\x9d"}}));
                    },
                    "listora: error 76 (folder not found) at W:\\DERIR1.HTM "
                    "(www\\x9B6n\\xC2\\x9D/DERIR1.HTM): drive W: is www\\x9B6n\\xC2\\x9D, which "
                    "does not exist: www\\x9B6n\\xC2\\x9D does not exist in the current folder "
                    "[line number 905]\n",
                    "drive W: -> www\\x9B6n\\xC2\\x9D: error 76 (folder not found): "
                    "www\\x9B6n\\xC2\\x9D does not exist in the current folder"},
        // A board under a folder whose name is invalid UTF-8 (a surrogate and a cut-off
        // sequence) after a valid letter, which stays as it is.
        HostileCase{"DriveFolderOfInvalidUtf8",
                    [](Board& board, const TempFolder& folder) {
                      // The text that is absent makes the run print a host path at all; on a good
                      // board the folder's name would not reach standard error.
                      folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                 DirListFile({{"C:\\FILES\\GONE.TXT", "Gone"},
                                              {"C:\\FILES\\ONE.TXT", "One"}}));
                      board.Write(folder);
                      // After Write, so that there is a folder to move. C3 A4 is a valid letter
                      // and must come through unchanged, while ED A0 80 and the cut-off E2 82 are
                      // shown byte by byte. In the printed path "/files" follows the cut-off pair,
                      // so the break is found in the middle of the text and not at its end.
                      MoveDriveC(folder, "b\xc3\xa4rd\xed\xa0\x80\xe2\x82");
                    },
                    "listora: warning: passed over page 1 of the directory list after error 53 "
                    "(file not found) at C:\\FILES\\GONE.TXT "
                    "(b\xc3\xa4rd\\xED\\xA0\\x80\\xE2\\x82/files/GONE.TXT): "
                    "b\xc3\xa4rd\\xED\\xA0\\x80\\xE2\\x82/files/GONE.TXT does not exist, in any "
                    "letter case [line number 900]\n",
                    "directory text \"C:\\FILES\\GONE.TXT\" -> "
                    "b\xc3\xa4rd\\xED\\xA0\\x80\\xE2\\x82/files/GONE.TXT: error 53 (file not "
                    "found), passed over: no page"},
        // A right-to-left override in a folder name would show the rest of the line reversed,
        // "GONE.TXT" as "TXT.ENOG" and the line's end before its start.
        HostileCase{"DriveFolderWithARightToLeftOverride",
                    [](Board& board, const TempFolder& folder) {
                      // As in the case before, one absent text brings the folder's name into a
                      // warning and into the check's report.
                      folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                 DirListFile({{"C:\\FILES\\GONE.TXT", "Gone"},
                                              {"C:\\FILES\\ONE.TXT", "One"}}));
                      board.Write(folder);
                      // E2 80 AE is well-formed UTF-8 for U+202E, so a test for malformed bytes
                      // alone would let it through; it has to be escaped for what it does to the
                      // line.
                      MoveDriveC(folder, "pcb\xe2\x80\xae");
                    },
                    "listora: warning: passed over page 1 of the directory list after error 53 "
                    "(file not found) at C:\\FILES\\GONE.TXT (pcb\\xE2\\x80\\xAE/files/GONE.TXT): "
                    "pcb\\xE2\\x80\\xAE/files/GONE.TXT does not exist, in any letter case "
                    "[line number 900]\n",
                    "directory text \"C:\\FILES\\GONE.TXT\" -> pcb\\xE2\\x80\\xAE/files/GONE.TXT: "
                    "error 53 (file not found), passed over: no page"}),
    [](const testing::TestParamInfo<HostileCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace listora_test
