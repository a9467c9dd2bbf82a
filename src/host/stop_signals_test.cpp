#include "host/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;

TEST(StopSignalsDeathTest, AStopRemovesTheMarkedFileNamesTheSignalAndExits) {
  const struct {
    int number;
    std::string line;
  } stops[] = {{SIGINT, "^listora: stopped by SIGINT\n$"},
               {SIGTERM, "^listora: stopped by SIGTERM\n$"},
               {SIGHUP, "^listora: stopped by SIGHUP\n$"}};
  TempFolder folder;
  const std::string page = folder.HostPath("listora.tmp");
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.line);
    folder.Put("listora.tmp", "half a page");
    EXPECT_EXIT(
        {
          HandleStopSignals(false);
          RemoveOnStop(page);
          raise(stop.number);
        },
        testing::ExitedWithCode(128 + stop.number), stop.line);
    EXPECT_FALSE(folder.Exists("listora.tmp"));
  }
  folder.Put("listora.tmp", "a page");
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        RemoveOnStop(page);
        KeepOnStop(page);
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "");
  EXPECT_TRUE(folder.Exists("listora.tmp"));
}

// A run started with a stop signal ignored (nohup, a script's background job) keeps ignoring
// it, and still stops for the others.
TEST(StopSignalsDeathTest, ASignalIgnoredFromTheStartStaysIgnored) {
  const struct {
    int ignored;
    int stop;
    std::string line;
  } cases[] = {{SIGHUP, SIGTERM, "^listora: stopped by SIGTERM\n$"},
               {SIGINT, SIGHUP, "^listora: stopped by SIGHUP\n$"},
               {SIGTERM, SIGINT, "^listora: stopped by SIGINT\n$"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EXIT(
        {
          signal(c.ignored, SIG_IGN);
          HandleStopSignals(false);
          raise(c.ignored);
          raise(c.stop);
        },
        testing::ExitedWithCode(128 + c.stop), c.line);
  }
}

// The search page's data and a page are written at once: a stop removes both, but not one
// that has been put in place since.
TEST(StopSignalsDeathTest, AStopRemovesEveryMarkedFile) {
  TempFolder folder;
  const std::string data = folder.HostPath("listora.tmp");
  const std::string page = folder.HostPath("listora1.tmp");
  const std::string kept = folder.HostPath("listora2.tmp");
  folder.Put("listora.tmp", "half the data");
  folder.Put("listora1.tmp", "half a page");
  folder.Put("listora2.tmp", "a page");
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        RemoveOnStop(data);
        RemoveOnStop(kept);
        KeepOnStop(kept);
        RemoveOnStop(page);
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "");
  EXPECT_FALSE(folder.Exists("listora.tmp"));
  EXPECT_FALSE(folder.Exists("listora1.tmp"));
  EXPECT_TRUE(folder.Exists("listora2.tmp"));
}

// A link of the link tree made under its temporary name, in a folder held open, is removed by
// a stop, and one renamed over its link since is not.
TEST(StopSignalsDeathTest, AStopRemovesATemporaryLinkOfAFolderHeldOpen) {
  TempFolder folder;
  folder.MakeFolder("tree");
  const auto is_link = [&](const char* name) {
    struct stat info;
    return lstat(folder.HostPath(name).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  };
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        PosixHostFiles host;
        const HostFolder tree = host.OpenFolder(folder.HostPath("tree")).value;
        host.MakeLinkIn(tree.handle, "listora-link.tmp", "/new", HostWriteWay::kTemporary);
        host.MakeLinkIn(tree.handle, "listora-link1.tmp", "/new", HostWriteWay::kTemporary);
        host.RenameIn(tree.handle, "listora-link1.tmp", "A.ZIP");
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "");
  EXPECT_FALSE(is_link("tree/listora-link.tmp"));
  EXPECT_FALSE(is_link("tree/listora-link1.tmp"));
  EXPECT_TRUE(is_link("tree/A.ZIP"));
}

// Whatever colour and modes the screen was in when the stop came, the terminal is left with its
// own colours, auto-wrap on and replace mode.
TEST(StopSignalsDeathTest, AStopResetsTheColoursOfATerminal) {
  TempFolder folder;
  const std::string screen = folder.HostPath("screen");
  EXPECT_EXIT(
      {
        dup2(open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        HandleStopSignals(true);
        raise(SIGINT);
      },
      testing::ExitedWithCode(130), "SIGINT");
  EXPECT_EQ(folder.Get("screen"), "\x1b[0m\x1b[?7h\x1b[4l");
}

// The host's temporary file is what a stop removes, until it is renamed to its final name.
TEST(StopSignalsDeathTest, AStopRemovesATemporaryFileButNeverARenamedOne) {
  TempFolder folder;
  const std::string temporary = folder.HostPath("listora.tmp");
  const std::string page = folder.HostPath("DERIR1.HTM");
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        PosixHostFiles host;
        const HostHandle file = host.OpenForWriting(temporary, HostWriteWay::kTemporary).value;
        host.Write(file, "<html>");
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "SIGTERM");
  EXPECT_FALSE(folder.Exists("listora.tmp"));
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        PosixHostFiles host;
        const HostHandle file = host.OpenForWriting(temporary, HostWriteWay::kTemporary).value;
        host.Write(file, "<html>");
        host.Close(file);
        host.Rename(temporary, page);
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "SIGTERM");
  EXPECT_EQ(folder.Get("DERIR1.HTM"), "<html>");
}

// A page's temporary file and a hard-linked file's copy are open at once: a stop removes the
// one still under its temporary name and leaves the one already renamed.
TEST(StopSignalsDeathTest, AStopRemovesEachTemporaryFileStillOpen) {
  TempFolder folder;
  const std::string page = folder.HostPath("listora.tmp");
  const std::string copy = folder.HostPath("listora.cpy");
  EXPECT_EXIT(
      {
        HandleStopSignals(false);
        PosixHostFiles host;
        host.OpenForWriting(page, HostWriteWay::kTemporary);
        const HostHandle file = host.OpenForWriting(copy, HostWriteWay::kTemporary).value;
        host.Write(file, "copied");
        host.Close(file);
        host.Rename(copy, folder.HostPath("listora.x"));
        raise(SIGTERM);
      },
      testing::ExitedWithCode(143), "SIGTERM");
  EXPECT_FALSE(folder.Exists("listora.tmp"));
  EXPECT_EQ(folder.Get("listora.x"), "copied");
  EXPECT_FALSE(folder.Exists("listora.cpy"));
}

}  // namespace
}  // namespace listora
