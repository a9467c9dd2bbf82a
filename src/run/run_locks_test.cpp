#include "run/run_locks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/failure.h"
#include "host/dos_file_system.h"
#include "host/memory_host_files.h"

namespace listora {
namespace {

// A host on which no folder can be locked, as on some network file systems.
class HostWithoutLocks : public MemoryHostFiles {
 public:
  using MemoryHostFiles::MemoryHostFiles;
  int LockFolder(HostHandle, HostLockWay) override { return ENOLCK; }
};

// A run folder /run, a web folder /web and a file /file; W: stands for /web, R: for the run
// folder and F: for /file.
DriveMap Drives() {
  DriveMap map;
  map.Set('W', "/web");
  map.Set('R', "/run");
  map.Set('F', "/file");
  return map;
}

void AddFolders(MemoryHostFiles& host) {
  host.AddFolder("/web");
  host.AddFile("/file", "x");
}

// Whether another handle of this process finds the folder's lock taken.
bool IsLocked(MemoryHostFiles& host, const std::string& path) {
  const HostFolder folder = host.OpenFolder(path).value;
  const int error = host.LockFolder(folder.handle, HostLockWay::kTry);
  host.Close(folder.handle);
  return error == EWOULDBLOCK;
}

struct Locked {
  std::string at_once;  // what standard error got at once
  std::string kept;     // the lines kept for the end of the run
  int waits = 0;
  bool run_folder_locked = false;
  bool web_locked = false;
};

// Takes the run folder's lock and then HtmlDir's, as a run does; `held_elsewhere` names
// folders that another run holds.
Locked Lock(MemoryHostFiles& host, std::string_view html_dir,
            std::initializer_list<std::string_view> held_elsewhere = {}) {
  AddFolders(host);
  for (const std::string_view folder : held_elsewhere) host.HoldLockElsewhere(folder);
  Locked locked;
  MemorySink at_once;
  MemorySink screen;
  Console console(screen, false);
  {
    DosFileSystem fs(host, Drives());
    Diagnostics diagnostics(fs, &at_once);
    LockRunFolder(fs, diagnostics);
    LockHtmlDir(fs, html_dir, diagnostics, console);
    locked.kept = diagnostics.text();
    locked.run_folder_locked = IsLocked(host, "/run");
    locked.web_locked = IsLocked(host, "/web");
  }
  locked.at_once = at_once.bytes();
  locked.waits = host.waits();
  EXPECT_FALSE(IsLocked(host, "/run")) << "the lock outlives the file system";
  EXPECT_FALSE(IsLocked(host, "/web")) << "the lock outlives the file system";
  EXPECT_EQ(host.OpenHandles(), 0u);
  return locked;
}

TEST(RunLocksTest, TheRunFolderAndHtmlDirAreLockedUntilTheFileSystemGoes) {
  MemoryHostFiles host{"/run"};
  const Locked locked = Lock(host, "W:");
  EXPECT_TRUE(locked.run_folder_locked);
  EXPECT_TRUE(locked.web_locked);
  EXPECT_EQ(locked.at_once, "");
  EXPECT_EQ(locked.kept, "");
}

TEST(RunLocksTest, AnHtmlDirThatIsTheRunFolderIsLockedOnce) {
  for (const std::string_view html_dir : {"R:", "R:\\", "W:\\RUNLINK", "."}) {
    SCOPED_TRACE(html_dir);
    MemoryHostFiles host{"/run"};
    host.AddLink("/web/runlink", "/run");
    {
      AddFolders(host);
      DosFileSystem fs(host, Drives());
      const LockWaitNotice no_wait = [](const std::string&) { ADD_FAILURE() << "waits"; };
      fs.LockCurrentFolder(FailurePoint::kLockCurrentFolder, no_wait);
      EXPECT_EQ(fs.LockFolder(html_dir, FailurePoint::kLockHtmlDir, no_wait).outcome,
                FolderLock::Outcome::kAlreadyLocked);
    }
    const Locked locked = Lock(host, html_dir);
    EXPECT_TRUE(locked.run_folder_locked);
    EXPECT_FALSE(locked.web_locked);
    EXPECT_EQ(locked.at_once + locked.kept, "");
  }
}

// A folder that is not there, or a file in its place, takes no page either: the first page
// reports it, as ever.
TEST(RunLocksTest, AMissingHtmlDirIsLeftToTheFirstPageToReport) {
  for (const std::string_view html_dir : {"W:\\NOT\\THERE", "F:", "F:\\SUB"}) {
    SCOPED_TRACE(html_dir);
    MemoryHostFiles host{"/run"};
    const Locked locked = Lock(host, html_dir);
    EXPECT_TRUE(locked.run_folder_locked);
    EXPECT_FALSE(locked.web_locked);
    EXPECT_EQ(locked.at_once + locked.kept, "");
  }
}

TEST(RunLocksTest, AnHtmlDirThatIsNoPathStopsTheRun) {
  MemoryHostFiles host{"/run"};
  AddFolders(host);
  DosFileSystem fs(host, Drives());
  try {
    fs.LockFolder(std::string("W:\\A\0B", 6), FailurePoint::kLockHtmlDir,
                  [](const std::string&) {});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kBadFileName);
    EXPECT_EQ(failure.point(), FailurePoint::kLockHtmlDir);
  }
}

TEST(RunLocksTest, ALockHeldElsewhereIsWaitedForAfterOneLineAtOnce) {
  struct Case {
    std::initializer_list<std::string_view> held;
    std::string at_once;
    int waits;
  };
  const Case cases[] = {
      {{"/run"}, "listora: waiting for the run that holds the current folder /run to end\n", 1},
      {{"/web"}, "listora: waiting for the run that holds HtmlDir W: (/web) to end\n", 1},
      {{"/run", "/web"},
       "listora: waiting for the run that holds the current folder /run to end\n"
       "listora: waiting for the run that holds HtmlDir W: (/web) to end\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at_once);
    MemoryHostFiles host{"/run"};
    const Locked locked = Lock(host, "W:", c.held);
    EXPECT_EQ(locked.at_once, c.at_once);
    EXPECT_EQ(locked.kept, "");
    EXPECT_EQ(locked.waits, c.waits);
    EXPECT_TRUE(locked.run_folder_locked);
    EXPECT_TRUE(locked.web_locked);
  }
}

// An empty HtmlDir puts the pages in the root folder, and is no current folder.
TEST(RunLocksTest, AnEmptyHtmlDirIsTheRootFolder) {
  MemoryHostFiles host{"/run"};
  const Locked locked = Lock(host, "", {"/"});
  EXPECT_EQ(locked.at_once, "listora: waiting for the run that holds HtmlDir  (/) to end\n");
  EXPECT_EQ(locked.waits, 1);
}

TEST(RunLocksTest, WithoutSomewhereToWriteAtOnceTheWaitingLineIsKept) {
  MemoryHostFiles host{"/run"};
  AddFolders(host);
  host.HoldLockElsewhere("/run");
  DosFileSystem fs(host, Drives());
  Diagnostics diagnostics(fs);
  LockRunFolder(fs, diagnostics);
  EXPECT_EQ(diagnostics.text(),
            "listora: waiting for the run that holds the current folder /run to end\n");
}

TEST(RunLocksTest, AHostWithoutLocksGetsAWarningAndTheRunGoesOn) {
  HostWithoutLocks host{"/run"};
  const Locked locked = Lock(host, "W:");
  EXPECT_EQ(locked.at_once, "");
  const std::string warning =
      "; the host gives no lock here, so the run goes on without one: start no other run over "
      "this folder until it has ended\n";
  EXPECT_EQ(locked.kept,
            "listora: warning: cannot lock the current folder /run: No locks available" + warning +
                "listora: warning: HtmlDir W: (/web): cannot lock /web: No locks available" +
                warning);
}

// The terminal gets no control byte of a setting or a host folder's name.
TEST(RunLocksTest, TheWaitingLineShowsNoControlByte) {
  EXPECT_EQ(LockWaitLine("W:\\\x1b[6n", "/srv/\x9b\x07"),
            "listora: waiting for the run that holds HtmlDir W:\\\\x1B[6n (/srv/\\x9B\\x07) to "
            "end\n");
  EXPECT_EQ(LockWaitLine(std::nullopt, "/srv/\x1b]0;PWNED\x07"),
            "listora: waiting for the run that holds the current folder /srv/\\x1B]0;PWNED\\x07 "
            "to end\n");
}

}  // namespace
}  // namespace listora
