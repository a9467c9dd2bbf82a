// A write that finds no room must stop the run with the numbered report, never pass as a
// finished run, and leave no page cut short. A small tmpfs filled to its last byte stands in
// for a full disk; mounting it needs root, so elsewhere these tests are skipped (under CI they
// fail instead, as every test whose tool is missing does).

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "board_builder.h"
#include "end_to_end.h"
#include "gtest/gtest.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

// A tmpfs of 64 KiB mounted on a folder for the object's lifetime, then filled by one file
// until no byte more fits.
class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (geteuid() != 0) {
      unavailable_ = "mounting a small tmpfs needs root";
      return;
    }
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
      unavailable_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Why there is no full disk, or empty when there is one.
  const std::string& unavailable() const { return unavailable_; }

  // Takes every byte that is left.
  void Fill() const {
    const int fd = open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string unavailable_;
};

// Without a full disk the test is skipped with the reason, or fails under CI.
void SkipOrFailWithout(const FullDisk& disk) {
  if (disk.unavailable().empty()) return;
  if (std::getenv("CI") != nullptr) FAIL() << disk.unavailable();
  GTEST_SKIP() << disk.unavailable();
}

// A board of one conference with one directory, the debug log on.
Board OneDirectoryBoard(const TempFolder& folder) {
  Board board;
  board.config.debug_switch = "DEBUG ON";
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
  folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"), "README.TXT        12  01-01-95  Read me\r\n");
  return board;
}

TEST(DiskFullTest, AFullHtmlDirStopsTheRunWithErrorSixtyOneAndLeavesNoPage) {
  TempFolder folder;
  OneDirectoryBoard(folder);
  const FullDisk disk(folder.path() + "/" + HostPathOf("C:\\WEB"));
  SkipOrFailWithout(disk);
  if (!disk.unavailable().empty()) return;
  disk.Fill();

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 61)) << run.out;
  std::vector<std::string> web;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/drive_c/web")) {
    web.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(web, std::vector<std::string>{"filler"});
  EXPECT_EQ(folder.Get("contents.$$$"), CrLf({PadTo("ONE", 69) + PadTo("1", 10) + "ONE"}));
  EXPECT_TRUE(folder.Exists("dirlist.$$$"));
}

// The work files and the debug log live in the current folder: the conference list, the
// first of them to be written out, finds no room.
TEST(DiskFullTest, AFullCurrentFolderStopsTheRunWithErrorSixtyOne) {
  TempFolder folder;
  OneDirectoryBoard(folder);
  const std::string run_folder = folder.path() + "/run";
  const FullDisk disk(run_folder);
  SkipOrFailWithout(disk);
  if (!disk.unavailable().empty()) return;
  std::filesystem::copy_file(folder.path() + "/listora.cfg", run_folder + "/listora.cfg");
  folder.Put("run/listora.drv", DriveMapFile({{'C', folder.path() + "/drive_c"}}));
  disk.Fill();

  const RunResult run = RunListora(run_folder);

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 61)) << run.out;
  EXPECT_FALSE(folder.Exists("drive_c/web/DERIR1.HTM"));
  EXPECT_FALSE(folder.Exists("drive_c/web/dovora.htm"));
}

}  // namespace
}  // namespace listora_test
