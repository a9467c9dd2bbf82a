// A write that finds no room must stop the run with the numbered report, never pass as a
// finished run. /dev/full stands in for a full disk: every write to it fails with ENOSPC.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "board_builder.h"
#include "end_to_end.h"
#include "gtest/gtest.h"

namespace listora_test {
namespace {

// A board of one conference with one directory; `full_file` (a DOS path on drive C:) is made
// a link to /dev/full before the run.
RunResult RunWithFullFile(const TempFolder& folder, std::string_view full_file) {
  Board board;
  board.config.debug_switch = "DEBUG ON";
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
  folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"), "README.TXT        12  01-01-95  Read me\r\n");
  const std::filesystem::path link = std::filesystem::path(folder.path()) / full_file;
  std::filesystem::create_symlink("/dev/full", link);
  return RunListora(folder.path());
}

TEST(DiskFullTest, AFullContentsFileStopsTheRunWithErrorSixtyOne) {
  TempFolder folder;
  const RunResult run = RunWithFullFile(folder, "contents.$$$");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 61)) << run.out;
  // The page was written; the run stopped before the index page and the removal of the
  // work files.
  EXPECT_TRUE(folder.Exists("drive_c/web/DERIR1.HTM"));
  EXPECT_FALSE(folder.Exists(HostPathOf("C:\\WEB\\dovora.htm")));
  EXPECT_TRUE(folder.Exists("dirlist.$$$"));
}

TEST(DiskFullTest, AFullDebugLogStopsTheRunWithErrorSixtyOne) {
  TempFolder folder;
  const RunResult run = RunWithFullFile(folder, "debug.htm");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 61)) << run.out;
  EXPECT_FALSE(folder.Exists("drive_c/web/DERIR1.HTM"));
}

}  // namespace
}  // namespace listora_test
