// What the operator reads on standard error: the stop of a run named by the DOS path of the
// file involved and the host path it was mapped to, every directory or conference that was
// passed over, and the set-up mistakes that a run takes as written, each with its fix. The
// screen and every file stay as they are without these lines.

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
  Board board;
  board.conferences.push_back({"FIRST", "C:\\PCB\\ONE.LST", ""});
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
  folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"), "README.TXT        12  01-01-95  Read me\r\n");
  return board;
}

struct StopCase {
  const char* name;
  std::function<void(Board&, const TempFolder&)> spoil;
  std::string screen;  // the first line of the plain screen
  std::string err;
};

class StopDiagnosticsTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopDiagnosticsTest, NamesTheDosPathAndTheHostPath) {
  const StopCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.spoil(board, folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.screen);
  EXPECT_EQ(run.err, c.err);
  // The host path is for the operator's eyes only: not on the screen.
  EXPECT_EQ(run.out.find(kDriveCFolder), std::string::npos);
}

// Writes the board with the change, after it: the board's own files first.
std::function<void(Board&, const TempFolder&)> After(
    std::function<void(Board&, const TempFolder&)> change) {
  return [change](Board& board, const TempFolder& folder) {
    board.Write(folder);
    change(board, folder);
  };
}

std::function<void(Board&, const TempFolder&)> WithConfig(std::function<void(Config&)> change) {
  return After([change](Board& board, const TempFolder& folder) {
    change(board.config);
    folder.Put("listora.cfg", ConfigFile(board.config));
  });
}

void Remove(const TempFolder& folder, const std::string& dos_path) {
  fs::remove(fs::path(folder.path()) / HostPathOf(dos_path));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StopDiagnosticsTest,
    testing::Values(
        StopCase{"NoConfiguration", [](Board&, const TempFolder&) {},
                 "LISTORA Config file not found",
                 "listora: error 53 (file not found) at listora.cfg (./listora.cfg): "
                 "./listora.cfg does not exist, in any letter case [line number 100]\n"},
        StopCase{"ConfigurationTooShort", After([](Board&, const TempFolder& folder) {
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
                   board.config.html_dir = "W:";
                   folder.Put("listora.cfg", ConfigFile(board.config));
                   folder.Put("listora.drv",
                              DriveMapFile({{'C', std::string(kDriveCFolder)}, {'W', "www"}}));
                 }),
                 "Error :  76",
                 "listora: error 76 (folder not found) at W:\\DERIR1.HTM (www/DERIR1.HTM): "
                 "drive W: is www, which does not exist [line number 905]\n"},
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
                   board.bbs_name = std::string(78, 'B');
                   board.Write(folder);
                 },
                 "Error :  5",
                 "listora: error 5 (invalid argument) at C:\\PCB\\pcboard.dat (" + kPcb +
                     "/pcboard.dat): line 94, the board name, has 78 characters, too many to "
                     "centre in a page's name line (at most 77) [line number 907]\n"}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

struct PassOverCase {
  const char* name;
  std::function<void(Board&, const TempFolder&)> spoil;
  std::string err;
};

class PassOverDiagnosticsTest : public testing::TestWithParam<PassOverCase> {};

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
                       folder.Put(HostPathOf("C:\\PCB\\ONE.LST"),
                                  DirListFile({{"C:\\NOFILES\\ONE.TXT", "Gone"}}));
                       board.Write(folder);
                     },
                     "listora: warning: passed over page 1 of the directory list after error 76 "
                     "(folder not found) at C:\\NOFILES\\ONE.TXT (drive_c/NOFILES/ONE.TXT): "
                     "drive_c/NOFILES does not exist, in any letter case [line number 900]\n"},
        PassOverCase{"MissingDirectoryListFile",
                     [](Board& board, const TempFolder& folder) {
                       board.conferences.push_back({"SECOND", "C:\\PCB\\TWO.LST", ""});
                       board.conferences.push_back({"THIRD", "C:\\PCB\\ONE.LST", ""});
                       board.Write(folder);
                     },
                     "listora: warning: passed over the rest of conference 2 (SECOND) after "
                     "error 53 (file not found) at C:\\PCB\\TWO.LST (" +
                         kPcb + "/TWO.LST): " + kPcb +
                         "/TWO.LST does not exist, in any letter case [line number 602]\n"}),
    [](const testing::TestParamInfo<PassOverCase>& info) { return info.param.name; });

struct HintCase {
  const char* name;
  std::function<void(Config&)> change;
  int exit_status;
  std::string err;
};

class SetupHintTest : public testing::TestWithParam<HintCase> {};

// Each hint stands alone on standard error and changes nothing of the run: its screen and
// exit status are those of the same board without the hint's check.
TEST_P(SetupHintTest, TellsTheFix) {
  const HintCase& c = GetParam();
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  c.change(board.config);
  board.Write(folder);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.err, c.err);
}

const std::string kConfigHint = "listora: warning: listora.cfg (./listora.cfg): ";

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
                   config.link_mode = "URL";
                   config.url_base = "http://www.example.com/files";
                 },
                 0,
                 kConfigHint +
                     "line 9, UrlBase, \"http://www.example.com/files\" does not end in \"/\", "
                     "so every link runs it into the file's folder: end it with \"/\"\n"},
        // Stopped before the conversion, so that no page goes to the host's top folder.
        HintCase{"EmptyHtmlDir",
                 [](Config& config) {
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
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

// Saved with Unix line ends, the file reads as one line and the run stops with error 62; the
// hint gives the command that converts it.
TEST(SetupHintTest, AConfigurationWithUnixLineEndsGetsItsConversionCommand) {
  TempFolder folder;
  Board board;
  board.Write(folder);
  folder.Put("listora.cfg", Lf(board.config.Lines()));
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 1);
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
  TempFolder folder;
  Board board = OneDirectoryBoard(folder);
  board.config.members_file = "C:\\PCB\\DO.LNK";
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\DO.LNK"), CrLf({"C:\\FILES\\OTHER.TXT", "C:\\FILES\\ONE.TXT "}));
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "listora: warning: C:\\PCB\\DO.LNK (" + kPcb +
                         "/do.lnk): line 2 \"C:\\FILES\\ONE.TXT \" has a blank before or after "
                         "the path, so it matches no directory and that directory's page is "
                         "for members only: remove the blank\n");
  const std::optional<std::string> page = folder.Get(HostPathOf("C:\\WEB") + "/DERIR1.HTM");
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("<center>FILES FOR MEMBERS ONLY</center>"), std::string::npos);
}

// A board set up right tells nothing on standard error.
TEST(SetupHintTest, ARightSetUpTellsNothing) {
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

}  // namespace
}  // namespace listora_test
