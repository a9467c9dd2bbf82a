// Runs started together in one folder, or over one HtmlDir, take turns: a run that finds the
// other's lock waits for it, says so once on standard error, and every run finishes with the
// files of a single run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"

namespace listora_test {
namespace {

constexpr int kDirectories = 12;
constexpr int kLinesPerText = 3000;

// A board in URL mode with a selection list and the debug log, so that a run writes every
// kind of file it has: pages, the index page, the work files, debug.htm and listora.x. Its
// texts are long enough for runs started together to overlap.
void WriteBoard(const TempFolder& folder, Config config = {}) {
  Board board;
  board.config = std::move(config);
  board.config.link_mode = "URL";
  board.config.conf_select = "1";
  board.config.debug_switch = "DEBUG ON";
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.index = FileLocationIndex({{"README.TXT", "C:\\FILES\\"}});
  board.Write(folder);
  std::string text;
  for (int line = 0; line < kLinesPerText; ++line) {
    text += "README.TXT          12  01-01-95  Read me, line " + std::to_string(line) + "\r\n";
  }
  std::vector<Directory> directories;
  for (int n = 1; n <= kDirectories; ++n) {
    const std::string path = "C:\\FILES\\D" + std::to_string(n) + ".TXT";
    directories.push_back({path, "Directory " + std::to_string(n)});
    folder.Put(HostPathOf(path), text);
  }
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile(directories));
}

// The lock of a folder held by the test, as another run holds it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << folder;
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string CurrentFolderLine(const TempFolder& folder) {
  return "listora: waiting for the run that holds the current folder " +
         std::filesystem::canonical(folder.path()).string() + " to end\n";
}

// Waits until the run has written `line` to standard error; false after 20 seconds.
bool SaysSoon(RunningListora& run, const std::string& line) {
  for (int tries = 0; tries < 2000; ++tries) {
    if (run.ErrorSoFar() == line) return true;
    if (run.HasEnded()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Whether the run ends within 20 seconds.
bool EndsSoon(RunningListora& run) {
  for (int tries = 0; tries < 2000 && !run.HasEnded(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return run.HasEnded();
}

// Every entry of `folder` equal to `expected`, told without printing whole pages.
void ExpectEntries(const TempFolder& folder, const std::map<std::string, std::string>& expected) {
  const std::map<std::string, std::string> entries = folder.EveryEntry();
  for (const auto& [path, bytes] : expected) {
    const auto found = entries.find(path);
    EXPECT_TRUE(found != entries.end() && found->second == bytes) << path << " differs";
  }
  for (const auto& [path, bytes] : entries) {
    EXPECT_TRUE(expected.contains(path)) << path << " is added";
  }
}

struct SingleRun {
  RunResult run;
  std::map<std::string, std::string> entries;
};

const SingleRun& ASingleRun() {
  static const SingleRun single = [] {
    TempFolder folder;
    WriteBoard(folder);
    SingleRun made{RunListora(folder.path()), folder.EveryEntry()};
    return made;
  }();
  return single;
}

TEST(RunLockTest, RunsStartedTogetherAllFinishWithTheFilesOfASingleRun) {
  const SingleRun& single = ASingleRun();
  ASSERT_EQ(single.run.exit_status, 0) << single.run.out;
  ASSERT_EQ(single.run.err, "");
  for (const int count : {2, 3}) {
    SCOPED_TRACE(std::to_string(count) + " runs");
    TempFolder folder;
    WriteBoard(folder);
    std::vector<std::unique_ptr<RunningListora>> runs;
    for (int n = 0; n < count; ++n) runs.push_back(std::make_unique<RunningListora>(folder.path()));
    for (const auto& running : runs) {
      const RunResult run = running->Wait();
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(run.out, single.run.out);
      EXPECT_TRUE(run.err.empty() || run.err == CurrentFolderLine(folder)) << run.err;
    }
    ExpectEntries(folder, single.entries);
  }
}

// Three runs started while the lock is held each say once that they wait, touch nothing
// until it is given up, then take turns.
TEST(RunLockTest, RunsThatFindTheLockHeldWaitForItAndSaySoOnce) {
  const SingleRun& single = ASingleRun();
  TempFolder folder;
  WriteBoard(folder);
  const std::map<std::string, std::string> before = folder.EveryEntry();
  HeldLock held(folder.path());
  std::vector<std::unique_ptr<RunningListora>> runs;
  for (int n = 0; n < 3; ++n) runs.push_back(std::make_unique<RunningListora>(folder.path()));
  for (const auto& running : runs) {
    ASSERT_TRUE(SaysSoon(*running, CurrentFolderLine(folder))) << running->ErrorSoFar();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const auto& running : runs) EXPECT_FALSE(running->HasEnded());
  ExpectEntries(folder, before);
  held.Release();
  for (const auto& running : runs) {
    const RunResult run = running->Wait();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, single.run.out);
    EXPECT_EQ(run.err, CurrentFolderLine(folder));
  }
  ExpectEntries(folder, single.entries);
}

TEST(RunLockTest, AStopSignalWhileWaitingEndsTheRunAndLeavesNothing) {
  const struct {
    int signal;
    std::string name;
  } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteBoard(folder);
    const std::map<std::string, std::string> before = folder.EveryEntry();
    HeldLock held(folder.path());
    RunningListora running(folder.path());
    ASSERT_TRUE(SaysSoon(running, CurrentFolderLine(folder))) << running.ErrorSoFar();
    running.Resume(c.signal);
    const RunResult run = running.Wait();
    EXPECT_EQ(run.killed_by, 0);
    EXPECT_EQ(run.exit_status, 128 + c.signal);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, CurrentFolderLine(folder) + "listora: stopped by " + c.name + "\n");
    ExpectEntries(folder, before);
  }
}

// Started with SIGHUP ignored, as nohup starts it, a run outlives its terminal: the SIGHUP of
// a closing terminal, sent while the run waits for the lock, is not taken as a stop, and the
// run finishes with the files of a single run once the lock is given up.
TEST(RunLockTest, ARunStartedWithSighupIgnoredGoesOnAfterASighup) {
  const SingleRun& single = ASingleRun();
  TempFolder folder;
  WriteBoard(folder);
  HeldLock held(folder.path());
  RunningListora running(folder.path(), {}, {SIGHUP});
  ASSERT_TRUE(SaysSoon(running, CurrentFolderLine(folder))) << running.ErrorSoFar();
  running.Resume(SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(running.HasEnded());
  held.Release();
  const RunResult run = running.Wait();
  EXPECT_EQ(run.killed_by, 0);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, single.run.out);
  EXPECT_EQ(run.err, CurrentFolderLine(folder));
  ExpectEntries(folder, single.entries);
}

// Two run folders that share one HtmlDir: the second run waits for it before it writes
// anything, in its own folder too.
TEST(RunLockTest, ARunWaitsForAnHtmlDirThatAnotherRunHolds) {
  const SingleRun& single = ASingleRun();
  TempFolder folder;
  WriteBoard(folder);
  const std::map<std::string, std::string> before = folder.EveryEntry();
  HeldLock held(folder.path() + "/" + HostPathOf("C:\\WEB"));
  RunningListora running(folder.path());
  const std::string line = "listora: waiting for the run that holds HtmlDir C:\\WEB (" +
                           HostPathOf("C:\\WEB") + ") to end\n";
  ASSERT_TRUE(SaysSoon(running, line)) << running.ErrorSoFar();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(running.HasEnded());
  ExpectEntries(folder, before);
  held.Release();
  const RunResult run = running.Wait();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, single.run.out);
  EXPECT_EQ(run.err, line);
  ExpectEntries(folder, single.entries);
}

// HtmlDir may be the run folder itself, under any path: the run holds that one lock.
TEST(RunLockTest, AnHtmlDirThatIsTheRunFolderIsNoOtherRun) {
  TempFolder folder;
  Config config;
  config.html_dir = "W:\\";
  WriteBoard(folder, config);
  folder.Put("listora.drv", DriveMapFile({{'C', std::string(kDriveCFolder)},
                                          {'W', std::string(kDriveCFolder) + "/.."}}));
  RunningListora running(folder.path());
  ASSERT_TRUE(EndsSoon(running)) << "the run waits for its own lock";
  const RunResult run = running.Wait();
  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.Get("DERIR1.HTM"),
            ASingleRun().entries.at(HostPathOf("C:\\WEB") + "/DERIR1.HTM"));
}

TEST(RunLockTest, CheckHelpAndVersionTakeNoLock) {
  TempFolder folder;
  WriteBoard(folder);
  HeldLock held(folder.path());
  for (const std::string option : {"--check", "--help", "--version"}) {
    SCOPED_TRACE(option);
    RunningListora running(folder.path(), {option});
    ASSERT_TRUE(EndsSoon(running)) << "waits for the lock";
    const RunResult run = running.Wait();
    EXPECT_EQ(run.exit_status, 0) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace listora_test
