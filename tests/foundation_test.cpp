// End-to-end tests of the run's frame: the command line, "listora.cfg", the drive map
// "listora.drv", the error report and the final plain screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

namespace fs = std::filesystem;

// Every file below the folder with its bytes, to show that a run touched nothing.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& file : folder.Files()) files[file] = *folder.Get(file);
  return files;
}

// The start-up screen as a finished run without any conference line leaves it.
std::string StartUpScreen(const std::string& row12 = "Setting up LISTORA, please wait.......") {
  return Lf({std::string(kBannerRow), "", "", "", "", "", "", "", "", "", "", row12});
}

// "C:\..." with the host path `host` written with backslashes.
std::string DosPathOfHost(const std::string& host) {
  std::string dos = host;
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

// "listora.cfg" is read before "listora.drv", so a bad drive map does not show here.
TEST(ConfigFileTest, MissingConfigShowsItsMessageAndCreatesNothing) {
  TempFolder folder;
  folder.Put("listora.drv", "bad line\n");
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.out, "LISTORA Config file not found\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"listora.drv"});
}

TEST(ConfigFileTest, ConfigWithTooFewLinesGivesTheReportForError62) {
  const std::vector<std::string> thirteen = Config{}.Lines();
  const std::vector<std::string> twelve(thirteen.begin(), thirteen.end() - 1);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"twelve lines", CrLf(twelve)},
      {"empty file", ""},
      {"line feeds only read as one line", Lf(thirteen)},
      {"a Ctrl-Z ends the file", CrLf(twelve) + "\x1A" + CrLf({thirteen.back()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Board board;
    board.config.debug_switch = "DEBUG ON";
    board.Write(folder);
    folder.Put("listora.cfg", c.bytes);
    folder.Put("listora.drv", "bad line\n");
    const auto before = Snapshot(folder);
    const RunResult run = RunListora(folder.path());
    EXPECT_TRUE(IsErrorReport(run.out, 62)) << run.out;
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(Snapshot(folder), before);
  }
}

TEST(ConfigFileTest, ConfigThatIsAFolderGivesTheReportForError75) {
  TempFolder folder;
  folder.MakeFolder("listora.cfg");
  const RunResult run = RunListora(folder.path());
  EXPECT_TRUE(IsErrorReport(run.out, 75)) << run.out;
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(folder.Files().empty());
}

TEST(ConfigFileTest, LastLineNeedsNoLineEnd) {
  TempFolder folder;
  Board board;
  board.config.debug_switch = "DEBUG ON";
  board.Write(folder);
  std::string config = ConfigFile(board.config);
  config.resize(config.size() - 2);
  folder.Put("listora.cfg", config);
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_TRUE(folder.Exists("debug.htm"));
}

// Line 13 switches the log on only when it is exactly "DEBUG ON" after upper-casing; with
// the log off an old "debug.htm" is left as it is.
TEST(ConfigFileTest, DebugSwitchIsTheWholeLineInAnyLetterCase) {
  const std::string old_log = "OLD LOG\r\n";
  struct Case {
    std::string line;
    bool on;
  };
  const Case cases[] = {{"DEBUG ON", true},   {"debug on", true},   {"Debug oN", true},
                        {"DEBUG", false},     {"DEBUG  ON", false}, {" DEBUG ON", false},
                        {"DEBUG ON ", false}, {"DEBUG OFF", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line 13: [" + c.line + "]");
    TempFolder folder;
    Board board;
    board.config.debug_switch = c.line;
    board.Write(folder);
    folder.Put("debug.htm", old_log);
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.exit_status, 0) << run.out;
    const std::string log = folder.Get("debug.htm").value_or("");
    if (c.on) {
      EXPECT_EQ(log.substr(0, 35), "\r\n====== Conference Groups ======\r\n");
    } else {
      EXPECT_EQ(log, old_log);
    }
  }
}

// Runs the program with `arguments` in a folder holding a whole board (debug log on) and a
// work file of an earlier run, and checks that the folder is left exactly as it was.
RunResult RunWithArgumentsTouchingNothing(const std::vector<std::string>& arguments) {
  TempFolder folder;
  Board board;
  board.config.debug_switch = "DEBUG ON";
  board.Write(folder);
  folder.Put("dirlist.$$$", "OLD\r\n");
  const auto before = folder.EveryEntry();
  const RunResult run = RunListora(folder.path(), arguments);
  EXPECT_EQ(folder.EveryEntry(), before);
  return run;
}

std::string Joined(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) joined += "[" + argument + "]";
  return joined;
}

TEST(CommandLineTest, HelpAndVersionPrintAndTouchNothing) {
  const std::string help = RunWithArgumentsTouchingNothing({"--help"}).out;
  EXPECT_NE(help.find("listora.cfg in the current folder"), std::string::npos) << help;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--version"}}) {
    SCOPED_TRACE(Joined(arguments));
    const RunResult run = RunWithArgumentsTouchingNothing(arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    if (arguments[0] == "--version") {
      EXPECT_EQ(run.out, "listora 2.0\n");
    } else {
      EXPECT_EQ(run.out, help);
    }
  }
}

// Unknown options, arguments that are no options, and help or version with anything else:
// the argument that was not understood, then the usage.
TEST(CommandLineTest, AnyOtherArgumentIsNamedBeforeTheUsageAndExits2) {
  const struct {
    std::vector<std::string> arguments;
    std::string first_line;
  } cases[] = {
      {{"--HELP"}, "\"--HELP\" is not understood"},
      {{"--bogus"}, "\"--bogus\" is not understood"},
      {{"--quiet=yes"}, "\"--quiet=yes\" is not understood"},
      {{"listora.cfg"}, "\"listora.cfg\" is not understood: the program takes no file names"},
      {{""}, "\"\" is not understood: the program takes no file names"},
      {{"-x"}, "\"-x\" is not understood: there is no option -x"},
      {{"-qx"}, "\"-qx\" is not understood: there is no option -x"},
      {{"-h", "-q"}, "-h takes no other option"},
      {{"--version", "--check"}, "--version takes no other option"},
      {{"-n", "listora.cfg"}, "\"listora.cfg\" is not understood: the program takes no file names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const RunResult run = RunWithArgumentsTouchingNothing(c.arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "listora: " + c.first_line +
                           "\nusage: listora [-q | --quiet] [-n | --check] [-f | --find] "
                           "[-F | --feed] [-l | --link-tree] | -h | --help | --version\n");
  }
}

TEST(DriveMapTest, AcceptedMapFormsFindTheBoard) {
  TempFolder probe;
  struct Case {
    const char* name;
    std::string map;
  };
  const std::vector<Case> cases = {
      {"plain", "C: drive_c\n"},
      {"comments, blank lines, CR LF, small letter, tab, trailing blanks",
       "# the board\r\n\r\n   \r\n  # indented\r\nc:\tdrive_c  \t\r\n"},
      {"relative with dot and trailing separator", "D: elsewhere\nC:   ./drive_c/\n"},
      {"last line without line end", "C: drive_c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Board board;
    board.Write(folder);
    folder.Put("listora.drv", c.map);
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, StartUpScreen());
    EXPECT_EQ(run.exit_status, 0);
  }
}

// An absolute host folder, with a blank inside its name.
TEST(DriveMapTest, AbsoluteHostFolder) {
  TempFolder folder;
  Board board;
  board.Write(folder);
  fs::rename(fs::path(folder.path()) / kDriveCFolder, fs::path(folder.path()) / "drive c");
  folder.Put("listora.drv", "C: " + folder.path() + "/drive c \n");
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.out, StartUpScreen());
  EXPECT_EQ(run.exit_status, 0);
}

// Forms of a DOS path on a mapped drive: with or without a separator after the colon,
// either separator, empty components dropped, "." and ".." taken from the DOS text (so the
// folder before a ".." need not exist, and ".." at the drive's folder stays there).
TEST(DriveMapTest, DosPathForms) {
  for (const std::string pcb_dir :
       {"C:PCB", "C:\\PCB\\", "C:/PCB", "c:\\\\PCB", "C:\\.\\PCB", "C:\\FILES\\..\\PCB",
        "C:\\NOSUCH\\..\\PCB", "C:\\..\\..\\PCB", "C:..\\PCB"}) {
    SCOPED_TRACE(pcb_dir);
    TempFolder folder;
    Board board;
    board.config.pcb_dir = pcb_dir;
    board.Write(folder);
    folder.MakeFolder(HostPathOf("C:\\FILES"));
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, StartUpScreen());
    EXPECT_EQ(run.exit_status, 0);
  }
}

// A directory-list record "C:..\..\ONE.TXT" names the drive's own ONE.TXT, never the file
// two folders above the drive's host folder.
TEST(DriveMapTest, DotDotInADirectoryListRecordStaysOnTheDrive) {
  TempFolder folder;
  Board board;
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:..\\..\\ONE.TXT", "Top"}}));
  folder.Put(HostPathOf("C:\\ONE.TXT"), "  from the drive\r\n");
  folder.MakeFolder("outer/inner");
  fs::rename(fs::path(folder.path()) / kDriveCFolder,
             fs::path(folder.path()) / "outer/inner/drive");
  folder.Put("outer/ONE.TXT", "  from outside the drive\r\n");
  folder.Put("listora.drv", "C: outer/inner/drive\n");

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0) << run.out;
  const std::string name_line = "=" + Blanks(33) + "TEST BOARD" + Blanks(34) + "=";
  EXPECT_EQ(folder.Get("outer/inner/drive/web/DERIR1.HTM"),
            CrLf(Join({PageHeader(name_line, DescriptionLine(18, "TOP", 19), false),
                       {PlainLine("  from the drive")}})));
}

TEST(DriveMapTest, BadLineStopsTheRunNamingItsNumber) {
  struct Case {
    std::string map;
    int line;
  };
  const Case cases[] = {
      {"C drive_c\n", 1},
      {"# comment\n\nC:drive_c\n", 3},
      {"C: drive_c\r\nCC: other\r\n", 2},
      {"C:\n", 1},
      {"C: \t  \n", 1},
      {"1: drive_c\n", 1},
      {"C: drive_c\n:: x\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    TempFolder folder;
    Board board;
    board.Write(folder);
    folder.Put("listora.drv", c.map);
    const auto before = Snapshot(folder);
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out,
              "LISTORA Drive map error in listora.drv line " + std::to_string(c.line) + "\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(Snapshot(folder), before);
  }
}

// A drive the map does not name stands for no folder, and a mapped folder that does not
// exist is missing too (the host folder is used as written, never matched in another letter
// case): PCBOARD.DAT's folder is then missing (76).
TEST(DriveMapTest, UnmappedDriveOrMissingHostFolderIsAMissingFolder) {
  struct Case {
    std::string map;
    std::string pcb_dir;
  };
  const Case cases[] = {
      {"C: drive_c\n", "D:\\PCB"}, {"C: nowhere\n", "C:\\PCB"}, {"C: DRIVE_C\n", "C:\\PCB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map + c.pcb_dir);
    TempFolder folder;
    Board board;
    board.config.pcb_dir = c.pcb_dir;
    board.Write(folder);
    folder.Put("listora.drv", c.map);
    const RunResult run = RunListora(folder.path());
    EXPECT_TRUE(IsErrorReport(run.out, 76)) << run.out;
    EXPECT_EQ(run.exit_status, 1);
  }
}

// Without "listora.drv" every drive stands for the host root; a path without a drive is
// taken from the root when it starts with a separator and from the current folder otherwise.
TEST(DriveMapTest, WithoutMapPathsAreHostPaths) {
  struct Case {
    const char* name;
    std::string (*pcb_dir)(const std::string& root);
  };
  const Case cases[] = {
      {"drive letter",
       [](const std::string& root) { return "C:" + DosPathOfHost(root + "/drive_c/PCB"); }},
      {"small drive letter, forward slashes",
       [](const std::string& root) { return "c:" + root + "/drive_c/PCB"; }},
      {"leading separator",
       [](const std::string& root) { return DosPathOfHost(root + "/drive_c/PCB"); }},
      {"relative to the current folder",
       [](const std::string&) -> std::string { return "drive_c\\PCB"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string pcb = c.pcb_dir(folder.path());
    Board board;
    board.config.pcb_dir = pcb;
    board.config.index_file = pcb + "\\FILES.IDX";
    board.config.html_dir = pcb.substr(0, pcb.size() - 3) + "WEB";
    board.cnames = pcb + "\\CNAMES";
    board.Write(folder);
    fs::remove(fs::path(folder.path()) / "listora.drv");
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, StartUpScreen()) << pcb;
    EXPECT_EQ(run.exit_status, 0);
  }
}

// Each component is looked up as written first; otherwise the first entry in byte order of
// names that equals it when both are upper-cased is used ("PCB" before "pcb").
TEST(DriveMapTest, CaseVariantsOfAFolder) {
  struct Case {
    std::string pcb_dir;
    std::string board_name;
  };
  const Case cases[] = {
      {"C:\\PCB", "UPPER"}, {"C:\\pcb", "LOWER"}, {"C:\\Pcb", "UPPER"}, {"C:\\pCB", "UPPER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcb_dir);
    TempFolder folder;
    Board board;
    board.config.pcb_dir = c.pcb_dir;
    board.config.debug_switch = "DEBUG ON";
    board.bbs_name = "LOWER";
    board.Write(folder);
    for (const std::string name : {"pcboard.dat", "cnames.@@@", "cnames.add", "files.idx"}) {
      folder.Put(std::string(kDriveCFolder) + "/PCB/" + name,
                 *folder.Get(std::string(kDriveCFolder) + "/pcb/" + name));
    }
    folder.Put(std::string(kDriveCFolder) + "/PCB/pcboard.dat", PcboardDat(board.cnames, "UPPER"));
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.exit_status, 0) << run.out;
    EXPECT_NE(folder.Get("debug.htm").value_or("").find("\r\nBBSName$= " + c.board_name + "\r\n"),
              std::string::npos);
  }
}

// The program's own files in the current folder are matched without regard to letter case
// too: existing upper-case names are read, replaced and removed, and no second file is made.
TEST(OwnFilesTest, NamesAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  Board board;
  board.config.conf_select = "1";
  board.config.debug_switch = "DEBUG ON";
  board.Write(folder);
  fs::rename(fs::path(folder.path()) / "listora.cfg", fs::path(folder.path()) / "LISTORA.CFG");
  fs::rename(fs::path(folder.path()) / "listora.drv", fs::path(folder.path()) / "Listora.Drv");
  for (const std::string name : {"DEBUG.HTM", "CLIST.$$$", "DIRLIST.$$$", "CONTENTS.$$$"}) {
    folder.Put(name, "OLD\r\n");
  }
  const RunResult run = RunListora(folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.out;
  std::vector<std::string> own_files;
  for (const std::string& file : folder.Files()) {
    if (file.find('/') == std::string::npos) own_files.push_back(file);
  }
  EXPECT_EQ(own_files, (std::vector<std::string>{"DEBUG.HTM", "LISTORA.CFG", "Listora.Drv"}));
  EXPECT_EQ(folder.Get("DEBUG.HTM").value_or("").substr(0, 27), "====== listora.cfg ======\r\n");
}

// SkipFile NONE in any letter case means no skip list; with a blank after it, it is the name
// of a skip list, which does not exist, and the run stops at the first directory line.
TEST(SkipFileTest, NoneInAnyCaseMeansNoSkipList) {
  struct Case {
    std::string line;
    bool stops;
  };
  const Case cases[] = {{"NONE", false}, {"none", false}, {"NoNe", false}, {"NONE ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TempFolder folder;
    Board board;
    board.config.skip_file = c.line;
    board.Write(folder);
    const RunResult run = RunListora(folder.path());
    if (c.stops) {
      EXPECT_EQ(run.out, "SKIP DIRECTORY file not found\n");
      EXPECT_EQ(run.exit_status, 1);
    } else {
      EXPECT_EQ(run.out, StartUpScreen());
      EXPECT_EQ(run.exit_status, 0);
    }
  }
}

// The running conference number is written over the previous one at row 12, column 41, as a
// number item; a shorter number leaves the end of a longer one visible.
TEST(ScreenTest, ConferenceNumbersOverwriteEachOther) {
  struct Case {
    std::string select;
    std::string row12;
  };
  const std::string start = "Setting up LISTORA, please wait.......  ";
  const Case cases[] = {
      {"7", start + " 7"},
      {"12,3", start + " 3"},
      {"100,5", start + " 5 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    TempFolder folder;
    Board board;
    board.config.conf_select = c.select;
    board.conferences.resize(102, ConferenceRecord{"NO LIST", "", ""});
    board.Write(folder);
    const RunResult run = RunListora(folder.path());
    EXPECT_EQ(run.out, StartUpScreen(c.row12));
    EXPECT_EQ(run.exit_status, 0);
  }
}

}  // namespace
}  // namespace listora_test
