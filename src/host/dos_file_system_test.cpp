#include "host/dos_file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "base/error_number.h"
#include "base/failure.h"
#include "host/errno_error_number.h"
#include "host/faulty_host_files_for_test.h"
#include "host/file_streams.h"
#include "host/memory_host_files.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using listora_test::WorkingFolder;
using namespace std::string_literals;

// One point serves for the calls in these tests, so ErrorOf can check that a failure carries the
// point its caller passed in.
constexpr FailurePoint kPoint = FailurePoint::kOpenDirectoryText;

// The error number of a failing operation, 0 when it does not fail.
int ErrorOf(const std::function<void()>& operation) {
  // Only Failure is turned into a number; an exception of another type passes through and fails
  // the test.
  try {
    operation();
  } catch (const Failure& failure) {
    // This has to be an EXPECT: the ASSERT macros return without a value, which a function
    // returning int does not allow.
    EXPECT_EQ(failure.point(), kPoint);
    return failure.error_number();
  }
  return 0;
}

// The length is asked of the open file and read in one piece from position 0, so the result is
// exactly as long as the file and no padding comes in.
std::string ReadWhole(FileSystem& fs, std::string_view path) {
  const auto file = fs.OpenForReading(path, kPoint);
  return ReadPadded(*file, 0, file->Length(kPoint), kPoint);
}

// Close is called explicitly because that is where a kReplace file takes its name and where a late
// write failure is reported. If Write throws, Close is skipped and the file is dropped unclosed.
void WriteWhole(FileSystem& fs, std::string_view path, WriteMode mode, std::string_view bytes) {
  const auto file = fs.OpenForWriting(path, mode, kPoint);
  file->Write(bytes, kPoint);
  file->Close(kPoint);
}

// Drive C: as `folder`.
DriveMap MapOf(const std::string& folder) {
  // No other letter is set, which is what the "unmapped drive" case with E: relies on.
  DriveMap map;
  map.Set('C', folder);
  return map;
}

// Drive C: is a temporary folder holding a small board.
class DiskFileSystemTest : public testing::Test {
 protected:
  // fs_ takes a reference to host_ and the path of root_, so both must be declared before it;
  // members are built in order of declaration whatever the initializer list says.
  DiskFileSystemTest() : fs_(host_, MapOf(root_.path())) {
    root_.Put("PCB/PCBOARD.DAT", "0123456789");
    root_.MakeFolder("WEB");
  }

  // The order matters at the end too: members go in reverse, so fs_ is destroyed while the host
  // files it refers to still exist.
  TempFolder root_;
  PosixHostFiles host_;
  DosFileSystem fs_;
};

// A missing last part of the path gives 53, while a part on the way that is missing or is no
// folder gives 76. What exists but cannot be opened as a file gives 75, and a name that cannot be
// valid gives 64.
TEST_F(DiskFileSystemTest, HostFailuresBecomeErrorNumbers) {
  root_.MakeFolder("PCB/FOLDER.DAT");
  // The FIFO has no writer, and a plain blocking open for reading would wait for one, so an
  // implementation that opened it that way would hang here instead of failing.
  ASSERT_EQ(mkfifo(root_.HostPath("PCB/PIPE").c_str(), 0666), 0);
  // The NUL case needs its "s" suffix: as a plain literal the path would end at the NUL and name
  // the missing file A, giving 53 instead of 64. The names of 300 letters exceed the usual limit
  // of 255 bytes for one name.
  const struct {
    std::string what;
    std::function<void()> operation;
    int error;
  } cases[] = {
      {"missing file", [&] { fs_.OpenForReading("C:\\PCB\\CNAMES.@@@", kPoint); }, 53},
      {"missing folder", [&] { fs_.OpenForReading("C:\\NOPE\\PCBOARD.DAT", kPoint); }, 76},
      {"file as folder", [&] { fs_.OpenForReading("C:\\PCB\\PCBOARD.DAT\\X", kPoint); }, 76},
      {"unmapped drive", [&] { fs_.OpenForReading("E:\\PCB\\PCBOARD.DAT", kPoint); }, 76},
      {"folder as file", [&] { fs_.OpenForReading("C:\\PCB\\FOLDER.DAT", kPoint); }, 75},
      {"empty path", [&] { fs_.OpenForReading("", kPoint); }, 64},
      {"NUL in path", [&] { fs_.OpenForReading("C:\\PCB\\A\0B"s, kPoint); }, 64},
      {"name too long", [&] { fs_.OpenForReading("C:\\PCB\\" + std::string(300, 'A'), kPoint); },
       64},
      {"write in missing folder",
       [&] { fs_.OpenForWriting("C:\\NOPE\\DERIR1.HTM", WriteMode::kCreate, kPoint); }, 76},
      {"write a folder",
       [&] { fs_.OpenForWriting("C:\\PCB\\FOLDER.DAT", WriteMode::kCreate, kPoint); }, 75},
      {"write a too long name",
       [&] { fs_.OpenForWriting("C:\\WEB\\" + std::string(300, 'A'), WriteMode::kCreate, kPoint); },
       64},
      {"open a FIFO", [&] { fs_.OpenForReading("C:\\PCB\\PIPE", kPoint); }, 75},
      // A device is no text to read: /dev/zero would never end.
      {"read a device", [&] { fs_.OpenForReading("\\dev\\zero", kPoint); }, 75},
      // A folder is no file to remove: nothing is removed and nothing fails.
      {"remove a folder", [&] { fs_.RemoveIfExists("C:\\PCB\\FOLDER.DAT", kPoint); }, 0},
  };
  // EXPECT lets the remaining rows run after a wrong one, and the printed text tells which row it
  // was.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.operation), c.error) << c.what;
}

TEST_F(DiskFileSystemTest, NoFurtherFileCanBeOpenedIsError67) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "the sanitizers' runtime itself needs free file descriptors";
#endif
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Opened while descriptors can still be had. Lowering the limit does not close it; it only keeps
  // new ones from being opened.
  const auto kept = fs_.OpenForReading("C:\\PCB\\PCBOARD.DAT", kPoint);
  rlimit tight = saved;
  // Only the soft limit is lowered. The hard limit in rlim_max stays, so the process may raise the
  // soft one again afterwards.
  tight.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  // Both results are stored and compared only after the limit is back, since reporting a mismatch
  // may itself need a descriptor. Opening an existing file and creating a new one are tried
  // separately.
  const int error = ErrorOf([&] { fs_.OpenForReading("C:\\PCB\\PCBOARD.DAT", kPoint); });
  const int error_new =
      ErrorOf([&] { fs_.OpenForWriting("C:\\WEB\\DERIR1.HTM", WriteMode::kCreate, kPoint); });
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(error, 67);
  EXPECT_EQ(error_new, 67);
}

// Refused access cannot be brought about here (the tests run as root and chmod does not stop
// root), so the errno mapping itself stands for it and for the other host conditions.
TEST(ErrorNumberForErrnoTest, MapsHostConditions) {
  // Several causes share a number: a limit of the process (EMFILE) or of the whole system (ENFILE)
  // gives 67, and a full disk (ENOSPC) or a used-up quota (EDQUOT) gives 61.
  const struct {
    int err;
    int error;
  } cases[] = {
      {EACCES, 70}, {EPERM, 70},  {EROFS, 70},        {EMFILE, 67}, {ENFILE, 67},
      {ENOSPC, 61}, {EDQUOT, 61}, {ENAMETOOLONG, 64}, {EIO, 75},    {EINVAL, 75},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberForErrno(c.err), c.error) << c.err;
}

TEST_F(DiskFileSystemTest, OpeningForReadingNeverCreatesAFile) {
  EXPECT_EQ(ErrorOf([&] { fs_.OpenForReading("C:\\PCB\\CNAMES.ADD", kPoint); }), 53);
  // Asked of the disk itself, so nothing fs_ may remember from the failed lookup can affect the
  // answer.
  EXPECT_FALSE(root_.Exists("PCB/CNAMES.ADD"));
}

TEST_F(DiskFileSystemTest, ReadsByPositionPaddingPastTheEndWithNuls) {
  const auto file = fs_.OpenForReading("c:\\pcb\\pcboard.dat", kPoint);
  EXPECT_EQ(file->Length(kPoint), 10u);
  EXPECT_EQ(ReadPadded(*file, 2, 3, kPoint), "234");
  EXPECT_EQ(ReadPadded(*file, 8, 5, kPoint), "89\0\0\0"s);
  EXPECT_EQ(ReadPadded(*file, 40, 2, kPoint), "\0\0"s);
  EXPECT_EQ(ReadPadded(*file, 0, 0, kPoint), "");
}

TEST_F(DiskFileSystemTest, WriteModesCreateAppendAndOverwrite) {
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kCreate, "abcdef");
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kAppend, "gh");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "abcdefgh");
  // Overwriting starts at the first byte and does not shorten the file: two bytes go over "ab" and
  // the other six stay.
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kOverwrite, "XY");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "XYcdefgh");
  {
    const auto file = fs_.OpenForWriting("C:\\WEB\\A.TXT", WriteMode::kOverwrite, kPoint);
    // Offsets count from 0, so offset 3 is the "d" of "XYcdefgh" and only that byte changes.
    file->WriteAt(3, "Z", kPoint);
    file->Close(kPoint);
  }
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "XYcZefgh");
  // Creating discards the old content: three bytes replace eight and no tail is left.
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kCreate, "new");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "new");

  // Appending and overwriting do not require the file to exist; a missing one is made and starts
  // empty.
  WriteWhole(fs_, "C:\\WEB\\B.TXT", WriteMode::kAppend, "made");
  WriteWhole(fs_, "C:\\WEB\\C.TXT", WriteMode::kOverwrite, "made");
  EXPECT_EQ(root_.Get("WEB/B.TXT"), "made");
  EXPECT_EQ(root_.Get("WEB/C.TXT"), "made");
}

// A file written in place that has another name too becomes a file of its own first, with the
// same bytes, and the file under the other name never changes; one of a single name is written
// where it stands.
TEST_F(DiskFileSystemTest, AHardLinkedFileIsWrittenInPlaceAsAFileOfItsOwn) {
  // Two names are one file when their inode numbers agree, which equal bytes alone could not tell.
  const auto inode = [&](const std::string& relative) {
    struct stat info {};
    EXPECT_EQ(stat(root_.HostPath(relative).c_str(), &info), 0);
    return info.st_ino;
  };
  ASSERT_EQ(link(root_.HostPath("PCB/PCBOARD.DAT").c_str(), root_.HostPath("WEB/A.TXT").c_str()),
            0);
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kAppend, "ab");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "0123456789ab");
  EXPECT_EQ(root_.Get("PCB/PCBOARD.DAT"), "0123456789");
  // Different inodes show that the append split the two names, beyond the bytes merely looking
  // right.
  EXPECT_NE(inode("WEB/A.TXT"), inode("PCB/PCBOARD.DAT"));
  EXPECT_FALSE(root_.Exists("WEB/listora.cpy"));

  // The append has left this file with a single name, so the overwrite has nothing to split off
  // and must keep the inode. A changed number would mean a needless copy.
  const auto own = inode("WEB/A.TXT");
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kOverwrite, "XY");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "XY23456789ab");
  EXPECT_EQ(inode("WEB/A.TXT"), own);
}

TEST_F(DiskFileSystemTest, CreatedFilesKeepTheirNameOrReplaceAVariant) {
  // The folder "web" is matched to the existing WEB, but no file matches yet, so the new one gets
  // the spelling of the path, Page.Htm.
  WriteWhole(fs_, "C:\\web\\Page.Htm", WriteMode::kCreate, "first");
  EXPECT_EQ(root_.Get("WEB/Page.Htm"), "first");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\PAGE.HTM"), "first");
  // Now a variant in another case exists, and its spelling wins over the one asked for. Making
  // PAGE.HTM beside it would leave two host files for one DOS name.
  WriteWhole(fs_, "C:\\WEB\\PAGE.HTM", WriteMode::kCreate, "second");
  EXPECT_EQ(root_.Get("WEB/Page.Htm"), "second");
  EXPECT_FALSE(root_.Exists("WEB/PAGE.HTM"));
}

TEST_F(DiskFileSystemTest, AFileCreatedAfterAMissedLookupIsFoundInAnyCase) {
  // The miss must come first: anything kept from this lookup would be out of date once the file is
  // made. The spellings differ, so trying the exact name on a case-sensitive host would not be
  // enough to find it.
  EXPECT_EQ(ErrorOf([&] { fs_.OpenForReading("C:\\WEB\\dovora.htm", kPoint); }), 53);
  WriteWhole(fs_, "C:\\WEB\\DOVORA.HTM", WriteMode::kCreate, "index");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\dovora.htm"), "index");
}

// The same with the drive's folder written with a final "/" in the drive map, and with the
// file at the top of the drive.
TEST_F(DiskFileSystemTest, AFileCreatedAfterAMissedLookupIsFoundWithASlashEndedDriveFolder) {
  // A separate file system with its own map is used, because the paths of entries right under the
  // drive's folder must agree whether or not that folder ends in "/".
  DosFileSystem fs(host_, MapOf(root_.path() + "/"));
  EXPECT_EQ(ErrorOf([&] { fs.OpenForReading("C:\\dovora.htm", kPoint); }), 53);
  WriteWhole(fs, "C:\\DOVORA.HTM", WriteMode::kCreate, "index");
  EXPECT_EQ(ErrorOf([&] { ReadWhole(fs, "C:\\dovora.htm"); }), 0);
}

TEST_F(DiskFileSystemTest, RemoveIfExistsRemovesAnyCaseAndIgnoresWhatIsMissing) {
  root_.Put("WEB/old.Txt", "x");
  fs_.RemoveIfExists("C:\\WEB\\OLD.TXT", kPoint);
  EXPECT_FALSE(root_.Exists("WEB/old.Txt"));
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\WEB\\OLD.TXT", kPoint); }), 0);
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\NOPE\\OLD.TXT", kPoint); }), 0);
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\PCB\\PCBOARD.DAT\\X", kPoint); }), 0);
  // A path that names a folder, the drive's own among them, has no file to remove.
  for (const char* folder : {"C:\\", "C:\\PCB\\..", "C:\\pcb"}) {
    EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists(folder, kPoint); }), 0) << folder;
  }
  EXPECT_TRUE(root_.Exists("PCB/PCBOARD.DAT"));
  {
    const WorkingFolder inside(root_.path());
    root_.Put("clist.$$$", "1\r\n");
    fs_.RemoveIfExists("clist.$$$", kPoint);
    EXPECT_FALSE(root_.Exists("clist.$$$"));
  }
}

// A link to nothing is removed too, so that the file made next under that name is not
// written wherever the link points.
TEST_F(DiskFileSystemTest, RemoveIfExistsTakesALinkToNothing) {
  const std::string outside = root_.HostPath("outside.htm");
  // The target does not exist, so a check that follows links would report the entry as missing and
  // leave it in place.
  ASSERT_EQ(symlink(outside.c_str(), root_.HostPath("WEB/dovora.htm").c_str()), 0);
  fs_.RemoveIfExists("C:\\WEB\\dovora.htm", kPoint);
  WriteWhole(fs_, "C:\\WEB\\dovora.htm", WriteMode::kCreate, "index");
  EXPECT_FALSE(root_.Exists("outside.htm"));
  struct stat info;
  // lstat looks at the entry itself; stat would follow a link and could report a regular file even
  // if the link were still there.
  ASSERT_EQ(lstat(root_.HostPath("WEB/dovora.htm").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

// Of the entries listed, only files go: regular files and links to anything but a folder,
// never what a link points to.
TEST_F(DiskFileSystemTest, RemoveListedFileTakesFilesOnly) {
  root_.Put("WEB/page.htm", "old page");
  root_.Put("outside/file.htm", "precious");
  root_.MakeFolder("WEB/folder.htm");
  root_.MakeFolder("outside/folder");
  ASSERT_EQ(symlink(root_.HostPath("outside/file.htm").c_str(),
                    root_.HostPath("WEB/to_file.htm").c_str()),
            0);
  ASSERT_EQ(
      symlink(root_.HostPath("outside/none").c_str(), root_.HostPath("WEB/to_none.htm").c_str()),
      0);
  ASSERT_EQ(symlink(root_.HostPath("outside/folder").c_str(),
                    root_.HostPath("WEB/to_folder.htm").c_str()),
            0);
  ASSERT_EQ(mkfifo(root_.HostPath("WEB/fifo.htm").c_str(), 0666), 0);

  const FolderListing listing = fs_.ListFolder("c:\\web", kPoint);
  EXPECT_EQ(listing.folder, "c:\\web");
  std::vector<std::string> names = listing.names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo.htm", "folder.htm", "page.htm", "to_file.htm",
                                             "to_folder.htm", "to_none.htm"}));
  fs_.RemoveListedFiles(listing, names, kPoint);
  for (const char* gone : {"WEB/page.htm", "WEB/to_file.htm", "WEB/to_none.htm"}) {
    EXPECT_FALSE(root_.Exists(gone)) << gone;
  }
  for (const char* kept : {"WEB/folder.htm", "WEB/to_folder.htm", "WEB/fifo.htm",
                           "outside/file.htm", "outside/folder"}) {
    EXPECT_TRUE(root_.Exists(kept)) << kept;
  }
  // A name gone since the listing is nothing to remove.
  const std::string gone[] = {"page.htm"};
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveListedFiles(listing, gone, kPoint); }), 0);
  // A page removed and made again is found by its new name in any case.
  WriteWhole(fs_, "C:\\WEB\\PAGE.HTM", WriteMode::kCreate, "new page");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\page.htm"), "new page");
}

TEST_F(DiskFileSystemTest, AMissingFolderListsNothing) {
  for (const char* folder : {"C:\\NOPE", "C:\\PCB\\PCBOARD.DAT", "E:"}) {
    EXPECT_EQ(fs_.ListFolder(folder, kPoint).names, std::vector<std::string>{}) << folder;
  }
}

// ---- On host files in memory ----

// Drive C: is the folder /c in memory, with an HTML folder; /outside holds what links point to.
class MemoryDosFileSystemTest : public testing::Test {
 protected:
  MemoryDosFileSystemTest() { Reset(); }

  // Tests that loop over cases call this before each one, so that what one case wrote or replaced
  // cannot help or harm the next.
  void Reset() {
    host_ = std::make_unique<MemoryHostFiles>("/work");
    host_->AddFolder("/c/web");
    host_->AddFile("/outside/target", "precious");
    fs_ = std::make_unique<DosFileSystem>(*host_, MapOf("/c"));
  }

  std::unique_ptr<MemoryHostFiles> host_;
  std::unique_ptr<DosFileSystem> fs_;
};

// Whatever stands at the name of a file being written, if it is no regular file, is replaced
// by a regular file of its own: what a link points to is never written.
TEST_F(MemoryDosFileSystemTest, EveryWriteModeReplacesWhatIsNoRegularFile) {
  // The entry's own name is kept apart from the name written, page.htm. In the last row they
  // differ in case, and the regular file must then appear under the entry's spelling, PAGE.HTM.
  const struct {
    std::string what;
    std::string name;  // of the entry in /c/web
    std::function<void(MemoryHostFiles&, const std::string&)> put;
  } entries[] = {
      {"link to a file", "page.htm",
       [](MemoryHostFiles& h, const std::string& p) { h.AddLink(p, "/outside/target"); }},
      {"link to nothing", "page.htm",
       [](MemoryHostFiles& h, const std::string& p) { h.AddLink(p, "/outside/none"); }},
      {"link to a folder", "page.htm",
       [](MemoryHostFiles& h, const std::string& p) { h.AddLink(p, "/outside"); }},
      {"relative link", "page.htm",
       [](MemoryHostFiles& h, const std::string& p) { h.AddLink(p, "../../outside/target"); }},
      {"FIFO", "page.htm", [](MemoryHostFiles& h, const std::string& p) { h.AddFifo(p); }},
      {"link in another letter case", "PAGE.HTM",
       [](MemoryHostFiles& h, const std::string& p) { h.AddLink(p, "/outside/target"); }},
  };
  const struct {
    std::string what;
    WriteMode mode;
  } modes[] = {{"create", WriteMode::kCreate},
               {"append", WriteMode::kAppend},
               {"overwrite", WriteMode::kOverwrite},
               {"replace", WriteMode::kReplace}};
  for (const auto& entry : entries) {
    // Six entries by four modes make 24 runs.
    for (const auto& mode : modes) {
      SCOPED_TRACE(entry.what + ", " + mode.what);
      Reset();
      const std::string name = "/c/web/" + entry.name;
      entry.put(*host_, name);
      WriteWhole(*fs_, "C:\\WEB\\page.htm", mode.mode, "new");
      EXPECT_EQ(host_->KindAt(name), HostEntryKind::kRegular);
      // "new" is expected even for kAppend and kOverwrite: the target's bytes are not carried
      // over, or appending would give "preciousnew".
      EXPECT_EQ(host_->BytesAt(name), "new");
      EXPECT_EQ(host_->BytesAt("/outside/target"), "precious");
      // Writing through the link to nothing would have made this file.
      EXPECT_EQ(host_->KindAt("/outside/none"), std::nullopt);
      EXPECT_EQ(host_->KindAt("/outside"), HostEntryKind::kFolder);
      EXPECT_EQ(host_->KindAt("/c/web/listora.tmp"), std::nullopt);
      EXPECT_EQ(host_->OpenHandles(), 0u);
    }
  }
}

// Every way of writing leaves the file under another name of a hard-linked file as it was.
TEST_F(MemoryDosFileSystemTest, NoWriteReachesAnotherNameOfTheFile) {
  // Appending and overwriting start from a copy of the eight bytes of "precious": appending adds
  // three, and overwriting replaces the first three, leaving "cious". The other two modes start
  // empty.
  const struct {
    WriteMode mode;
    std::string written;
  } modes[] = {{WriteMode::kCreate, "new"},
               {WriteMode::kAppend, "preciousnew"},
               {WriteMode::kOverwrite, "newcious"},
               {WriteMode::kReplace, "new"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.written);
    Reset();
    host_->AddHardLink("/c/web/page.htm", "/outside/target");
    WriteWhole(*fs_, "C:\\WEB\\page.htm", mode.mode, "new");
    EXPECT_EQ(host_->BytesAt("/c/web/page.htm"), mode.written);
    EXPECT_EQ(host_->BytesAt("/outside/target"), "precious");
    // The own copy is made under a temporary name in the same folder and then renamed, so no such
    // name may remain.
    EXPECT_EQ(host_->KindAt("/c/web/listora.cpy"), std::nullopt);
    EXPECT_EQ(host_->OpenHandles(), 0u);
  }
}

TEST_F(MemoryDosFileSystemTest, AFolderAtTheNameIsNoFileToWrite) {
  host_->AddFolder("/c/web/page.htm");
  for (const WriteMode mode :
       {WriteMode::kCreate, WriteMode::kAppend, WriteMode::kOverwrite, WriteMode::kReplace}) {
    // A real folder is refused in every mode, unlike a link to a folder, which is replaced by a
    // regular file.
    EXPECT_EQ(ErrorOf([&] { fs_->OpenForWriting("C:\\WEB\\page.htm", mode, kPoint); }), 75);
  }
}

// Folders on the way are followed, links or not, and so are files that are read.
TEST_F(MemoryDosFileSystemTest, LinksAreFollowedForFoldersAndForReading) {
  // This link stands in the middle of a path and is followed, whereas a link at the final name is
  // followed for reading only.
  host_->AddLink("/c/site", "/c/web");
  host_->AddLink("/c/web/old.htm", "/outside/target");
  WriteWhole(*fs_, "C:\\SITE\\DOVORA.HTM", WriteMode::kReplace, "index");
  EXPECT_EQ(host_->BytesAt("/c/web/DOVORA.HTM"), "index");
  EXPECT_EQ(ReadWhole(*fs_, "C:\\SITE\\OLD.HTM"), "precious");
}

// Unnamed (O_TMPFILE) where the file system has such files, or under its temporary name where
// it has not, a replacing file shows under its name only once it is closed, and given up
// unclosed it leaves nothing.
TEST_F(MemoryDosFileSystemTest, AReplacingFileShowsUnderItsNameOnlyOnceClosed) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "temporary name");
    Reset();
    if (!unnamed) host_->RefuseUnnamedFiles();
    host_->AddFile("/c/web/dovora.htm", "old");
    {
      const auto file = fs_->OpenForWriting("C:\\WEB\\dovora.htm", WriteMode::kReplace, kPoint);
      file->Write("new", kPoint);
      EXPECT_EQ(host_->BytesAt("/c/web/dovora.htm"), "old");
      if (unnamed) {
        EXPECT_EQ(host_->ListFolder("/c/web").value, std::vector<std::string>{"dovora.htm"});
      } else {
        EXPECT_EQ(host_->BytesAt("/c/web/listora.tmp"), "new");
      }
      file->Close(kPoint);
    }
    EXPECT_EQ(host_->BytesAt("/c/web/dovora.htm"), "new");
    EXPECT_EQ(host_->KindAt("/c/web/listora.tmp"), std::nullopt);

    // Given up unclosed, the file is gone and the named file stays as it was.
    fs_->OpenForWriting("C:\\WEB\\dovora.htm", WriteMode::kReplace, kPoint)->Write("cut", kPoint);
    fs_->OpenForWriting("C:\\WEB\\DERIR1.HTM", WriteMode::kReplace, kPoint)->Write("cut", kPoint);
    EXPECT_EQ(host_->ListFolder("/c/web").value, std::vector<std::string>{"dovora.htm"});
    EXPECT_EQ(host_->BytesAt("/c/web/dovora.htm"), "new");
    EXPECT_EQ(host_->OpenHandles(), 0u);
  }
}

// An unnamed file takes its name in one step where nothing stands there; over an entry it is
// linked to its temporary name and renamed over it, so that the name never goes missing.
TEST_F(MemoryDosFileSystemTest, AnUnnamedFileIsLinkedToItsNameOrRenamedOverAnEntry) {
  using test_files::FaultClass;
  using test_files::FaultSpan;
  using test_files::FaultyHostFiles;
  host_->AddFile("/c/web/dovora.htm", "old");
  FaultyHostFiles recorded(*host_, FaultClass::kOther, FaultSpan::kNone, 0, 1000);
  recorded.RecordOperations();
  DosFileSystem fs(recorded, MapOf("/c"));
  // The operations of writing a file, from its opening on: its name's look-up comes before.
  const auto writing = [&recorded, &fs](const std::string& path) {
    const size_t before = recorded.recorded().size();
    WriteWhole(fs, path, WriteMode::kReplace, "page");
    const std::vector<std::string>& operations = recorded.recorded();
    auto open = operations.begin() + static_cast<std::ptrdiff_t>(before);
    while (open != operations.end() && !open->starts_with("open unnamed")) ++open;
    return std::vector<std::string>(open, operations.end());
  };
  const std::vector<std::string> page = writing("C:\\WEB\\DERIR1.HTM");
  const std::vector<std::string> index = writing("C:\\WEB\\dovora.htm");
  EXPECT_EQ(page, (std::vector<std::string>{"open unnamed in /c/web", "write /c/web/(unnamed)",
                                            "link /c/web/(unnamed) to /c/web/DERIR1.HTM",
                                            "close written /c/web/(unnamed)"}));
  EXPECT_EQ(index, (std::vector<std::string>{"open unnamed in /c/web", "write /c/web/(unnamed)",
                                             "link /c/web/(unnamed) to /c/web/dovora.htm",
                                             "link /c/web/(unnamed) to /c/web/listora.tmp",
                                             "close written /c/web/(unnamed)",
                                             "rename /c/web/listora.tmp to /c/web/dovora.htm"}));
  EXPECT_EQ(host_->BytesAt("/c/web/DERIR1.HTM"), "page");
  EXPECT_EQ(host_->BytesAt("/c/web/dovora.htm"), "page");
  EXPECT_EQ(host_->ListFolder("/c/web").value,
            (std::vector<std::string>{"DERIR1.HTM", "dovora.htm"}));
}

// A link over an entry takes over a temporary file that a killed run left, and an entry that
// is no regular file at the name (a link, a FIFO) is replaced, never written through.
TEST_F(MemoryDosFileSystemTest, AnUnnamedFileReplacesWhatStandsAtItsNames) {
  host_->AddFile("/c/web/listora.tmp", "half a page");
  host_->AddLink("/c/web/DERIR1.HTM", "/outside/target");
  host_->AddFifo("/c/web/DERIR2.HTM");
  WriteWhole(*fs_, "C:\\WEB\\DERIR1.HTM", WriteMode::kReplace, "one");
  WriteWhole(*fs_, "C:\\WEB\\DERIR2.HTM", WriteMode::kReplace, "two");
  EXPECT_EQ(host_->KindAt("/c/web/DERIR1.HTM"), HostEntryKind::kRegular);
  EXPECT_EQ(host_->BytesAt("/c/web/DERIR1.HTM"), "one");
  EXPECT_EQ(host_->BytesAt("/c/web/DERIR2.HTM"), "two");
  EXPECT_EQ(host_->BytesAt("/outside/target"), "precious");
  EXPECT_EQ(host_->KindAt("/c/web/listora.tmp"), std::nullopt);
}

// Where the file system has no unnamed files, by any of the answers a kernel gives, the file
// is written under its temporary name; any other failure to make one is the run's failure.
TEST(DosFileSystemUnnamedTest, ANoToUnnamedFilesFallsBackAndAnyOtherFailureFails) {
  const struct {
    int refusal;
    int error;
  } cases[] = {{EOPNOTSUPP, 0}, {EISDIR, 0},  {EINVAL, 0}, {EACCES, 70},
               {ENOSPC, 61},    {EMFILE, 67}, {EIO, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    MemoryHostFiles host("/work");
    host.AddFolder("/web");
    host.RefuseUnnamedFiles(c.refusal);
    DosFileSystem fs(host);
    EXPECT_EQ(ErrorOf([&] { WriteWhole(fs, "\\WEB\\PAGE.HTM", WriteMode::kReplace, "page"); }),
              c.error);
    EXPECT_EQ(host.BytesAt("/web/PAGE.HTM"),
              c.error == 0 ? std::optional<std::string>("page") : std::nullopt);
    EXPECT_EQ(host.KindAt("/web/listora.tmp"), std::nullopt);
    EXPECT_EQ(host.OpenHandles(), 0u);
  }
}

// The search page's data is written while the pages are: each open replacing file has a
// temporary name of its own, and a name is free again once its file has gone.
TEST_F(MemoryDosFileSystemTest, ReplacingFilesOpenAtOnceTakeTemporaryNamesOfTheirOwn) {
  host_->RefuseUnnamedFiles();
  const auto data = fs_->OpenForWriting("C:\\WEB\\dovfind.js", WriteMode::kReplace, kPoint);
  data->Write("data", kPoint);
  for (const char* page : {"C:\\WEB\\DERIR1.HTM", "C:\\WEB\\DERIR2.HTM"}) {
    const auto file = fs_->OpenForWriting(page, WriteMode::kReplace, kPoint);
    file->Write(page, kPoint);
    EXPECT_EQ(host_->BytesAt("/c/web/listora1.tmp"), page);
    file->Close(kPoint);
  }
  EXPECT_EQ(host_->BytesAt("/c/web/listora.tmp"), "data");
  data->Close(kPoint);
  EXPECT_EQ(host_->BytesAt("/c/web/dovfind.js"), "data");
  EXPECT_EQ(host_->BytesAt("/c/web/DERIR2.HTM"), "C:\\WEB\\DERIR2.HTM");
  EXPECT_EQ(host_->KindAt("/c/web/listora1.tmp"), std::nullopt);
  WriteWhole(*fs_, "C:\\WEB\\dovora.htm", WriteMode::kReplace, "index");
  EXPECT_EQ(host_->KindAt("/c/web/listora.tmp"), std::nullopt);
  EXPECT_EQ(host_->BytesAt("/c/web/dovora.htm"), "index");
  EXPECT_EQ(host_->OpenHandles(), 0u);
}

// Host files whose every close fails as on a full disk.
class FailingCloseHostFiles : public MemoryHostFiles {
 public:
  using MemoryHostFiles::MemoryHostFiles;
  // The real close runs first, so the handle is released and only the result is false. ENOSPC at
  // this point stands for bytes that were accepted earlier but could not be stored.
  int Close(HostHandle file) override {
    MemoryHostFiles::Close(file);
    return ENOSPC;
  }
};

TEST(DosFileSystemCloseTest, AFailedCloseIsAFailedWrite) {
  for (const WriteMode mode : {WriteMode::kCreate, WriteMode::kReplace}) {
    FailingCloseHostFiles host("/work");
    host.AddFolder("/web");
    DosFileSystem fs(host);
    const int error = ErrorOf([&] { WriteWhole(fs, "\\WEB\\PAGE.HTM", mode, "page"); });
    EXPECT_EQ(error, 61);
    // A page that may have lost bytes is never left in place.
    if (mode == WriteMode::kReplace) {
      EXPECT_EQ(host.KindAt("/web/PAGE.HTM"), std::nullopt);
    }
    EXPECT_EQ(host.KindAt("/web/listora.tmp"), std::nullopt);
  }
  // Nor does it take the place of the page before it, unnamed or under its temporary name.
  for (const bool unnamed : {true, false}) {
    FailingCloseHostFiles host("/work");
    host.AddFile("/web/PAGE.HTM", "old");
    if (!unnamed) host.RefuseUnnamedFiles();
    DosFileSystem fs(host);
    EXPECT_EQ(ErrorOf([&] { WriteWhole(fs, "\\WEB\\PAGE.HTM", WriteMode::kReplace, "new"); }), 61);
    EXPECT_EQ(host.ListFolder("/web").value, std::vector<std::string>{"PAGE.HTM"});
    EXPECT_EQ(host.BytesAt("/web/PAGE.HTM"), "old");
  }
}

// Host files that take at most `most` bytes per write, and fail with `error` once `most` is 0.
class ShortWriteHostFiles : public MemoryHostFiles {
 public:
  // With `error` 0 and `most` 0, a write reports success but takes no bytes, which is a different
  // case from a failing write.
  ShortWriteHostFiles(size_t most, int error)
      : MemoryHostFiles("/work"), most_(most), error_(error) {}
  HostResult<size_t> Write(HostHandle file, std::string_view bytes) override {
    if (most_ == 0 && error_ != 0) return {error_};
    // substr stops at the end of the bytes, so a last piece shorter than `most_` is passed on as
    // it is.
    return MemoryHostFiles::Write(file, bytes.substr(0, most_));
  }
  // The offset is passed on unchanged, so a caller going on after a short write has to advance it
  // itself.
  HostResult<size_t> WriteAt(HostHandle file, uint64_t offset, std::string_view bytes) override {
    if (most_ == 0 && error_ != 0) return {error_};
    return MemoryHostFiles::WriteAt(file, offset, bytes.substr(0, most_));
  }

 private:
  size_t most_;
  int error_;
};

TEST(DosFileSystemWriteTest, ShortWritesGoOnUntilEveryByteIsWritten) {
  ShortWriteHostFiles host(2, 0);
  DosFileSystem fs(host);
  // Seven bytes at two per write take four writes, of 2, 2, 2 and 1.
  WriteWhole(fs, "\\PAGE.HTM", WriteMode::kCreate, "abcdefg");
  const auto file = fs.OpenForWriting("\\PAGE.HTM", WriteMode::kOverwrite, kPoint);
  // The first write puts "XY" at offset 1, and the rest must follow at offset 3. Repeating offset
  // 1 would give "aZYdefg".
  file->WriteAt(1, "XYZ", kPoint);
  file->Close(kPoint);
  EXPECT_EQ(host.BytesAt("/PAGE.HTM"), "aXYZefg");
}

TEST(DosFileSystemWriteTest, AWriteThatTakesNothingOrFailsFindsNoRoom) {
  // With 0 the write succeeds but takes nothing. Going on until every byte is written would then
  // never end, so no progress has to count as a full disk, 61.
  for (const int error : {0, ENOSPC, EDQUOT}) {
    SCOPED_TRACE(error);
    ShortWriteHostFiles host(0, error);
    DosFileSystem fs(host);
    EXPECT_EQ(ErrorOf([&] { WriteWhole(fs, "\\PAGE.HTM", WriteMode::kCreate, "x"); }), 61);
  }
}

// Each look at an entry that a removal makes, failing alone, fails the removal with the error
// number of its cause: only a missing entry or folder means there is nothing to remove.
TEST(DosFileSystemRemoveTest, ALookThatFailsIsAFailedRemoval) {
  using test_files::FaultClass;
  using test_files::FaultSpan;
  using test_files::FaultyHostFiles;
  const std::function<void(FileSystem&)> removals[] = {
      [](FileSystem& fs) { fs.RemoveIfExists("dirlist.$$$", kPoint); },
      [](FileSystem& fs) {
        const FolderListing listing = fs.ListFolder("\\web", kPoint);
        fs.RemoveListedFiles(listing, listing.names, kPoint);
      },
  };
  const struct {
    FaultClass fault;
    int expected;
  } faults[] = {{FaultClass::kPermission, 70},
                {FaultClass::kTooManyFiles, 67},
                {FaultClass::kOther, 75},
                {FaultClass::kNotFound, 0},
                {FaultClass::kMissingFolder, 0}};
  const auto remove = [](const std::function<void(FileSystem&)>& removal, FaultyHostFiles& host) {
    DosFileSystem fs(host);
    return ErrorOf([&] { removal(fs); });
  };
  for (const auto& removal : removals) {
    const auto board = [] {
      auto host = std::make_unique<MemoryHostFiles>("/work");
      host->AddFile("/work/dirlist.$$$", "list");
      host->AddFile("/web/DERIR1.HTM", "old page");
      host->AddFile("/web/derir2.htm", "old page");
      return host;
    };
    const auto clean_host = board();
    FaultyHostFiles clean(*clean_host, FaultClass::kOther, FaultSpan::kNone, 0, 1000);
    clean.RecordOperations();
    ASSERT_EQ(remove(removal, clean), 0);
    for (size_t n = 1; n <= clean.recorded().size(); ++n) {
      const std::string& operation = clean.recorded()[n - 1];
      if (!operation.starts_with("stat ") && !operation.starts_with("lstat ")) continue;
      for (const auto& fault : faults) {
        SCOPED_TRACE(operation + ", class " + std::to_string(static_cast<int>(fault.fault)));
        const auto host = board();
        FaultyHostFiles failing(*host, fault.fault, FaultSpan::kOnly, n, 1000);
        EXPECT_EQ(remove(removal, failing), fault.expected);
        EXPECT_EQ(failing.faults(), 1u);
      }
    }
  }
}

// A failure of listing a folder or of removing one of its files names the DOS folder, and says
// what the host refused on which host path.
TEST(DosFileSystemRemoveTest, AFailedRemovalNamesTheFolder) {
  using test_files::FaultClass;
  using test_files::FaultSpan;
  using test_files::FaultyHostFiles;
  const auto remove = [](HostFiles& host) {
    DosFileSystem fs(host);
    const FolderListing listing = fs.ListFolder("\\web", kPoint);
    fs.RemoveListedFiles(listing, listing.names, kPoint);
  };
  MemoryHostFiles clean_host("/work");
  clean_host.AddFile("/web/DERIR1.HTM", "old page");
  FaultyHostFiles clean(clean_host, FaultClass::kOther, FaultSpan::kNone, 0, 1000);
  clean.RecordOperations();
  remove(clean);
  ASSERT_EQ(clean.recorded(),
            (std::vector<std::string>{"stat /web", "list /web", "lstat /web/DERIR1.HTM",
                                      "unlink /web/DERIR1.HTM"}));
  const struct {
    std::string dos_path;
    std::string reason;
  } expected[] = {
      {"\\web\\", "cannot look at /web (Input/output error)"},
      {"\\web", "cannot list /web: Input/output error"},
      {"\\web", "cannot look at /web/DERIR1.HTM: Input/output error"},
      {"\\web", "cannot remove /web/DERIR1.HTM: Input/output error"},
  };
  for (size_t n = 1; n <= std::size(expected); ++n) {
    SCOPED_TRACE(clean.recorded()[n - 1]);
    MemoryHostFiles host("/work");
    host.AddFile("/web/DERIR1.HTM", "old page");
    FaultyHostFiles failing(host, FaultClass::kOther, FaultSpan::kOnly, n, 1000);
    try {
      remove(failing);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), 75);
      EXPECT_EQ(failure.point(), kPoint);
      EXPECT_EQ(failure.dos_path(), expected[n - 1].dos_path);
      EXPECT_EQ(failure.reason(), expected[n - 1].reason);
    }
  }
}

// The files of a listing go together: one that cannot be removed is the failure raised, and
// every other is removed all the same, as the batch does not stop at the first.
// Removes every old page of the folder \web, in the order of their names: the failure raised,
// as its error number and reason.
std::string RemovingOldPages(DosFileSystem& fs) {
  const FolderListing listing = fs.ListFolder("\\web", kPoint);
  std::vector<std::string> names = listing.names;
  std::sort(names.begin(), names.end());
  try {
    fs.RemoveListedFiles(listing, names, kPoint);
  } catch (const Failure& failure) {
    return std::to_string(failure.error_number()) + " " + failure.reason();
  }
  return "no failure";
}

TEST(DosFileSystemRemoveTest, OneFailedRemovalLeavesTheOthersRemoved) {
  using test_files::FaultClass;
  using test_files::FaultSpan;
  using test_files::FaultyHostFiles;
  MemoryHostFiles host("/work");
  for (const char* page : {"/web/DERIR1.HTM", "/web/DERIR2.HTM", "/web/DERIR3.HTM"}) {
    host.AddFile(page, "old page");
  }
  // stat and list the folder, look at the three, then the second unlink fails.
  FaultyHostFiles failing(host, FaultClass::kPermission, FaultSpan::kOnly, 7, 1000);
  DosFileSystem fs(failing);
  EXPECT_EQ(RemovingOldPages(fs), "70 cannot remove /web/DERIR2.HTM: Permission denied");
  EXPECT_EQ(failing.faults(), 1u);
  EXPECT_FALSE(host.Stat("/web/DERIR1.HTM").error == 0);
  EXPECT_TRUE(host.Stat("/web/DERIR2.HTM").error == 0);
  EXPECT_FALSE(host.Stat("/web/DERIR3.HTM").error == 0);
}

// A removal that fails before a look that fails, in the order of the names, is the one told.
TEST(DosFileSystemRemoveTest, TheFirstFailureInTheOrderOfTheNamesIsRaised) {
  using test_files::FaultClass;
  using test_files::FaultSpan;
  using test_files::FaultyHostFiles;
  MemoryHostFiles host("/work");
  for (const char* page : {"/web/DERIR1.HTM", "/web/DERIR2.HTM"}) host.AddFile(page, "old page");
  // Stat and list the folder, look at the first; the look at the second fails (EIO), and then
  // the first one's removal (EPERM).
  FaultyHostFiles refusing(host, FaultClass::kPermission, FaultSpan::kOnly, 4, 1000);
  FaultyHostFiles failing(refusing, FaultClass::kOther, FaultSpan::kOnly, 4, 1000);
  DosFileSystem fs(failing);
  EXPECT_EQ(RemovingOldPages(fs), "70 cannot remove /web/DERIR1.HTM: Permission denied");
  EXPECT_EQ(failing.faults() + refusing.faults(), 2u);
}

}  // namespace
}  // namespace listora
