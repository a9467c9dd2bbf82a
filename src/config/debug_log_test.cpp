/*
 * Drives the debug log through the calls of a run and compares the whole of debug.htm, byte for
 * byte, with the expected text. The fixture puts the run's own files in a temporary current folder
 * and the board's files under its subfolder c, which the drive map presents as C:. The main test
 * goes through the log's three openings, one Create and two Reopens, and puts each later work file
 * in place only before the step that copies it. The others leave out the skip list, leave out the
 * input copies, fail on a missing skip file, or switch the log off.
 */
#include "config/debug_log.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::CrLf;
using listora_test::TempFolder;
using listora_test::WorkingFolder;

// PCBOARD.DAT of `count` lines: the board's name on line 94, the conference files on line 31,
// and a password on every other line, which must never reach the log.
std::string PcboardDat(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) {
    text += line == 31   ? "C:\\PCB\\CNAMES"
            : line == 94 ? "The Board"
                         : "PASSWORD " + std::to_string(line);
    text += "\r\n";
  }
  return text;
}

// The current folder holds the run's own files; drive C: holds the board.
class DebugLogTest : public testing::Test {
 protected:
  // Members are built in the order of their declaration, not of this list: folder_ has to come
  // before inside_ and fs_, since both use its path, and host_ before fs_.
  DebugLogTest() : inside_(folder_.path()), fs_(host_, BoardDrive()) {}

  DriveMap BoardDrive() const {
    DriveMap map;
    map.Set('C', folder_.HostPath("c"));
    return map;
  }
  // A missing log gives a text that no test expects, so the comparison fails with a readable
  // message.
  std::string Log() const { return folder_.Get("debug.htm").value_or("(no debug.htm)"); }

  TempFolder folder_;
  WorkingFolder inside_;
  PosixHostFiles host_;
  DosFileSystem fs_;
};

TEST_F(DebugLogTest, ListSelectionWritesEverySectionInRunOrder) {
  // The 14th line lies beyond the last line that the settings use, yet it is expected in the log:
  // the file is copied whole.
  const std::string cfg =
      CrLf({"C:\\PCB\\FILES.IDX", "0", "C:\\WEB", "C:\\PCB", "C:\\PCB\\SKIP.LST", "ALL", "ftp.x",
            "www.x", "http://x/", "NO", "NO", "1-3,5", "DEBUG ON", "a 14th line"});
  folder_.Put("listora.cfg", cfg);
  folder_.Put("clist.$$$", CrLf({"1-3", "5"}));
  // Copies show the lines as the line rule reads them: a lone LF stays inside its line.
  folder_.Put("c/PCB/SKIP.LST", "C:\\FILES\\TWO.TXT\r\n c:\\x \n y\r\nlast");
  // The 0x1A byte ends the text, so the line after it is not counted and the closing report is to
  // say 120 lines, not 121.
  folder_.Put("c/PCB/PCBOARD.DAT", PcboardDat(120) + "\x1a" + "PASSWORD after the end\r\n");
  // The blanks fix the columns: 16 characters of path and 23 blanks put ONE in column 40, and 3
  // more with 37 blanks put FIRST in column 80. The copy has to keep them all, even in the line of
  // 79 blanks.
  const std::string dirlist =
      CrLf({"C:\\FILES\\ONE.TXT" + std::string(23, ' ') + "ONE" + std::string(37, ' ') + "FIRST",
            std::string(79, ' ')});
  const std::string contents = CrLf({"ONE" + std::string(67, ' ') + "1         FIRST"});

  DebugLog log(fs_, true);
  log.Create();
  log.CopyInputs("C:\\PCB\\SKIP.LST", true);
  log.Groups(2);
  log.Board("The Board", "C:\\PCB\\CNAMES");
  log.Conferences(12);
  log.Close();
  // The odd spacing is part of the format: no blank after clist.$$$, a blank on both sides of the
  // group count, and two blanks before the number of conferences. Board is given only the name and
  // the Cnames path, so the GenDir$= line ends empty.
  const std::string first_part = "====== listora.cfg ======\r\n" + cfg +
                                 CrLf({"",
                                       "====== clist.$$$======",
                                       "1-3",
                                       "5",
                                       "",
                                       "====== skip directory contents ======",
                                       "C:\\FILES\\TWO.TXT",
                                       " c:\\x \n y",
                                       "last",
                                       "",
                                       "====== Conference Groups ======",
                                       " 2 ",
                                       "",
                                       "====== PCBOARD DAT VARIABLES ======",
                                       "GenDir$= ",
                                       "BBSName$= The Board",
                                       "Cnames$= C:\\PCB\\CNAMES",
                                       "",
                                       "====== Number of Conferences ======",
                                       "NumOfConferences=  12"});
  EXPECT_EQ(Log(), first_part);

  // The directory list appears only now, after the first Close, so the first part of the log
  // cannot depend on it.
  folder_.Put("dirlist.$$$", dirlist);
  // Reopen has to append: the comparison after the next Close expects first_part unchanged in
  // front of the new sections.
  log.Reopen();
  log.CopyDirectoryList();
  log.ConversionHeading();
  log.Page("C:\\FILES\\ONE.TXT", "C:\\WEB\\DERIR1.HTM");
  log.Page("C:\\FILES\\THREE.TXT", "C:\\WEB\\DERIR3.HTM");
  log.Close();
  const std::string second_part = "\r\n====== dirlist.$$$ ======\r\n" + dirlist +
                                  CrLf({"", "====== File text listings being processed ======",
                                        "C:\\FILES\\ONE.TXT - C:\\WEB\\DERIR1.HTM",
                                        "C:\\FILES\\THREE.TXT - C:\\WEB\\DERIR3.HTM"});
  EXPECT_EQ(Log(), first_part + second_part);

  folder_.Put("contents.$$$", contents);
  log.Reopen();
  // The path is in lower case while the file was put as PCBOARD.DAT, so the report is found only
  // if the lookup ignores case.
  log.ClosingCopies("C:\\PCB\\pcboard.dat");
  log.Close();
  EXPECT_EQ(Log(), first_part + second_part + "\r\n====== CONTENTS PAGE ======\r\n" + contents +
                       CrLf({"", "====== PCBOARD.DAT ======", "Lines in file: 120",
                             "Line 31: C:\\PCB\\CNAMES", "Line 94: The Board"}));
  // The full comparison above already implies this; it stands alone so that the rule still holds
  // if the expected text is ever edited.
  EXPECT_EQ(Log().find("PASSWORD"), std::string::npos);
}

// The second argument of CopyInputs is false here, which leaves out the skip section together with
// its heading; no file called "none" exists to be opened.
TEST_F(DebugLogTest, WithoutASkipListTheInputsEndWithTheSelectionList) {
  const std::string cfg =
      CrLf({"1", "2", "3", "4", "none", "6", "7", "8", "9", "10", "11", "7", "DEBUG ON"});
  folder_.Put("listora.cfg", cfg);
  folder_.Put("clist.$$$", CrLf({"7"}));
  DebugLog log(fs_, true);
  log.Create();
  log.CopyInputs("none", false);
  log.Groups(1);
  log.Close();
  EXPECT_EQ(Log(), "====== listora.cfg ======\r\n" + cfg +
                       CrLf({"", "====== clist.$$$======", "7", "",
                             "====== Conference Groups ======", " 1 "}));
}

// CopyInputs is not called, as there is no selection file to copy. Groups puts an empty line
// before its heading, and with nothing written earlier that line becomes the first of the log.
TEST_F(DebugLogTest, WithAllTheLogBeginsWithAnEmptyLineAndTheGroupCountZero) {
  // None of this text may survive: Create has to start the file anew, not append to it.
  folder_.Put("debug.htm", "an earlier run's log, longer than this one will be\r\n");
  DebugLog log(fs_, true);
  log.Create();
  log.Groups(0);
  log.Board("B", "C");
  log.Conferences(3.5f);
  log.Close();
  EXPECT_EQ(Log(),
            CrLf({"", "====== Conference Groups ======", " 0 ", "",
                  "====== PCBOARD DAT VARIABLES ======", "GenDir$= ", "BBSName$= B", "Cnames$= C",
                  "", "====== Number of Conferences ======", "NumOfConferences=  3.5"}));
}

TEST_F(DebugLogTest, AMissingSkipFileStopsWithItsMessageAndKeepsTheLogSoFar) {
  folder_.Put("listora.cfg", CrLf({"cfg"}));
  folder_.Put("clist.$$$", CrLf({"2"}));
  // The folder exists without the file, so what is missing is the file alone, the case in which
  // error 53 is expected.
  folder_.MakeFolder("c/PCB");
  {
    // The log gets no Close call, as after a failure in a run. The block ends its lifetime, so
    // that its text is in the file before Log() reads it. The expected text ends with the skip
    // heading, which is therefore written before the skip file is opened.
    DebugLog log(fs_, true);
    log.Create();
    try {
      log.CopyInputs("C:\\PCB\\SKIP.LST", true);
      FAIL() << "copied a missing skip file";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), 53);
      // The point whose report is "SKIP DIRECTORY file not found".
      EXPECT_EQ(failure.point(), FailurePoint::kOpenCopiedSkipFile);
    }
  }
  EXPECT_EQ(Log(), CrLf({"====== listora.cfg ======", "cfg", "", "====== clist.$$$======", "2", "",
                         "====== skip directory contents ======"}));
}

// The sources named here, such as the skip file and dirlist.$$$, do not exist, so a log that tried
// to copy them while off would fail. The old log must also outlive Create, which would otherwise
// empty it.
TEST_F(DebugLogTest, OffItTouchesNoFile) {
  folder_.Put("debug.htm", "old log");
  DebugLog log(fs_, false);
  log.Create();
  log.CopyInputs("C:\\PCB\\SKIP.LST", true);
  log.Groups(2);
  log.Board("B", "C");
  log.Conferences(1);
  log.Close();
  log.Reopen();
  log.CopyDirectoryList();
  log.ConversionHeading();
  log.Page("P", "N");
  log.Close();
  log.Reopen();
  log.ClosingCopies("C:\\PCB\\pcboard.dat");
  log.Close();
  EXPECT_EQ(Log(), "old log");
}

}  // namespace
}  // namespace listora
