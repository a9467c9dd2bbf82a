#include "host/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "host/error_number.h"
#include "host/failure.h"
#include "host/file_streams.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using listora_test::WorkingFolder;
using namespace std::string_literals;

constexpr FailurePoint kPoint = FailurePoint::kOpenDirectoryText;

// The error number of a failing operation, 0 when it does not fail.
int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.point(), kPoint);
    return failure.error_number();
  }
  return 0;
}

std::string ReadWhole(FileSystem& fs, std::string_view path) {
  const auto file = fs.OpenForReading(path, kPoint);
  return ReadPadded(*file, 0, file->Length(kPoint), kPoint);
}

void WriteWhole(FileSystem& fs, std::string_view path, WriteMode mode, std::string_view bytes) {
  fs.OpenForWriting(path, mode, kPoint)->Write(bytes, kPoint);
}

// Drive C: is a temporary folder holding a small board.
class PosixFileSystemTest : public testing::Test {
 protected:
  PosixFileSystemTest() : fs_(MapOf(root_.path())) {
    root_.Put("PCB/PCBOARD.DAT", "0123456789");
    root_.MakeFolder("WEB");
  }
  static DriveMap MapOf(const std::string& folder) {
    DriveMap map;
    map.Set('C', folder);
    return map;
  }

  TempFolder root_;
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, HostFailuresBecomeErrorNumbers) {
  root_.MakeFolder("PCB/FOLDER.DAT");
  ASSERT_EQ(mkfifo(root_.HostPath("PCB/PIPE").c_str(), 0666), 0);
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
      {"disk full", [&] { WriteWhole(fs_, "\\dev\\full", WriteMode::kAppend, "x"); }, 61},
      {"disk full at a position",
       [&] {
         fs_.OpenForWriting("\\dev\\full", WriteMode::kOverwrite, kPoint)->WriteAt(0, "x", kPoint);
       },
       61},
      {"open a FIFO", [&] { fs_.OpenForReading("C:\\PCB\\PIPE", kPoint); }, 75},
      // A device is no text to read: /dev/zero would never end.
      {"read a device", [&] { fs_.OpenForReading("\\dev\\zero", kPoint); }, 75},
      {"create over a FIFO",
       [&] { fs_.OpenForWriting("C:\\PCB\\PIPE", WriteMode::kCreate, kPoint); }, 75},
      // A folder is no file to remove: nothing is removed and nothing fails.
      {"remove a folder", [&] { fs_.RemoveIfExists("C:\\PCB\\FOLDER.DAT", kPoint); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.operation), c.error) << c.what;
}

TEST_F(PosixFileSystemTest, NoFurtherFileCanBeOpenedIsError67) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "the sanitizers' runtime itself needs free file descriptors";
#endif
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const auto kept = fs_.OpenForReading("C:\\PCB\\PCBOARD.DAT", kPoint);
  rlimit tight = saved;
  tight.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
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
  const struct {
    int err;
    int error;
  } cases[] = {
      {EACCES, 70}, {EPERM, 70},  {EROFS, 70},        {EMFILE, 67}, {ENFILE, 67},
      {ENOSPC, 61}, {EDQUOT, 61}, {ENAMETOOLONG, 64}, {EIO, 75},    {EINVAL, 75},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberForErrno(c.err), c.error) << c.err;
}

TEST_F(PosixFileSystemTest, OpeningForReadingNeverCreatesAFile) {
  EXPECT_EQ(ErrorOf([&] { fs_.OpenForReading("C:\\PCB\\CNAMES.ADD", kPoint); }), 53);
  EXPECT_FALSE(root_.Exists("PCB/CNAMES.ADD"));
}

TEST_F(PosixFileSystemTest, ReadsByPositionPaddingPastTheEndWithNuls) {
  const auto file = fs_.OpenForReading("c:\\pcb\\pcboard.dat", kPoint);
  EXPECT_EQ(file->Length(kPoint), 10u);
  EXPECT_EQ(ReadPadded(*file, 2, 3, kPoint), "234");
  EXPECT_EQ(ReadPadded(*file, 8, 5, kPoint), "89\0\0\0"s);
  EXPECT_EQ(ReadPadded(*file, 40, 2, kPoint), "\0\0"s);
  EXPECT_EQ(ReadPadded(*file, 0, 0, kPoint), "");
  try {
    ReadPadded(*file, -1, 2, kPoint);
    FAIL() << "read before the start";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), 63);
  }
}

TEST_F(PosixFileSystemTest, WriteModesCreateAppendAndOverwrite) {
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kCreate, "abcdef");
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kAppend, "gh");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "abcdefgh");
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kOverwrite, "XY");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "XYcdefgh");
  fs_.OpenForWriting("C:\\WEB\\A.TXT", WriteMode::kOverwrite, kPoint)->WriteAt(3, "Z", kPoint);
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "XYcZefgh");
  WriteWhole(fs_, "C:\\WEB\\A.TXT", WriteMode::kCreate, "new");
  EXPECT_EQ(root_.Get("WEB/A.TXT"), "new");

  WriteWhole(fs_, "C:\\WEB\\B.TXT", WriteMode::kAppend, "made");
  WriteWhole(fs_, "C:\\WEB\\C.TXT", WriteMode::kOverwrite, "made");
  EXPECT_EQ(root_.Get("WEB/B.TXT"), "made");
  EXPECT_EQ(root_.Get("WEB/C.TXT"), "made");
}

TEST_F(PosixFileSystemTest, CreatedFilesKeepTheirNameOrReplaceAVariant) {
  WriteWhole(fs_, "C:\\web\\Page.Htm", WriteMode::kCreate, "first");
  EXPECT_EQ(root_.Get("WEB/Page.Htm"), "first");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\PAGE.HTM"), "first");
  WriteWhole(fs_, "C:\\WEB\\PAGE.HTM", WriteMode::kCreate, "second");
  EXPECT_EQ(root_.Get("WEB/Page.Htm"), "second");
  EXPECT_FALSE(root_.Exists("WEB/PAGE.HTM"));
}

TEST_F(PosixFileSystemTest, AFileCreatedAfterAMissedLookupIsFoundInAnyCase) {
  EXPECT_EQ(ErrorOf([&] { fs_.OpenForReading("C:\\WEB\\dovora.htm", kPoint); }), 53);
  WriteWhole(fs_, "C:\\WEB\\DOVORA.HTM", WriteMode::kCreate, "index");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\dovora.htm"), "index");
}

// The same with the drive's folder written with a final "/" in the drive map, and with the
// file at the top of the drive.
TEST_F(PosixFileSystemTest, AFileCreatedAfterAMissedLookupIsFoundWithASlashEndedDriveFolder) {
  PosixFileSystem fs(MapOf(root_.path() + "/"));
  EXPECT_EQ(ErrorOf([&] { fs.OpenForReading("C:\\dovora.htm", kPoint); }), 53);
  WriteWhole(fs, "C:\\DOVORA.HTM", WriteMode::kCreate, "index");
  EXPECT_EQ(ErrorOf([&] { ReadWhole(fs, "C:\\dovora.htm"); }), 0);
}

TEST_F(PosixFileSystemTest, RemoveIfExistsRemovesAnyCaseAndIgnoresWhatIsMissing) {
  root_.Put("WEB/old.Txt", "x");
  fs_.RemoveIfExists("C:\\WEB\\OLD.TXT", kPoint);
  EXPECT_FALSE(root_.Exists("WEB/old.Txt"));
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\WEB\\OLD.TXT", kPoint); }), 0);
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\NOPE\\OLD.TXT", kPoint); }), 0);
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveIfExists("C:\\PCB\\PCBOARD.DAT\\X", kPoint); }), 0);
  {
    const WorkingFolder inside(root_.path());
    root_.Put("clist.$$$", "1\r\n");
    fs_.RemoveIfExists("clist.$$$", kPoint);
    EXPECT_FALSE(root_.Exists("clist.$$$"));
  }
}

// A link to nothing is removed too, so that the file made next under that name is not
// written wherever the link points.
TEST_F(PosixFileSystemTest, RemoveIfExistsTakesALinkToNothing) {
  const std::string outside = root_.HostPath("outside.htm");
  ASSERT_EQ(symlink(outside.c_str(), root_.HostPath("WEB/dovora.htm").c_str()), 0);
  fs_.RemoveIfExists("C:\\WEB\\dovora.htm", kPoint);
  WriteWhole(fs_, "C:\\WEB\\dovora.htm", WriteMode::kCreate, "index");
  EXPECT_FALSE(root_.Exists("outside.htm"));
  struct stat info;
  ASSERT_EQ(lstat(root_.HostPath("WEB/dovora.htm").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(PosixFileSystemTest, RemovePagesTakesRegularDerirHtmFilesOnly) {
  const std::vector<std::string> pages = {"DERIR1.HTM", "derir22.htm", "DeRiR7.hTm", "DERIR.HTM"};
  const std::vector<std::string> others = {"DERIR1.HTML", "XDERIR1.HTM", "DERIR1.HTM.BAK",
                                           "dovora.htm",  "DERI1.HTM",   "DERIR1.TXT"};
  for (const std::string& name : pages) root_.Put("WEB/" + name, "old page");
  for (const std::string& name : others) root_.Put("WEB/" + name, "keep");
  root_.MakeFolder("WEB/DERIR9.HTM");
  root_.Put("WEB/SUB/DERIR2.HTM", "keep");

  fs_.RemovePages("c:\\web", kPoint);
  for (const std::string& name : pages) EXPECT_FALSE(root_.Exists("WEB/" + name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(root_.Exists("WEB/" + name)) << name;
  EXPECT_TRUE(root_.Exists("WEB/DERIR9.HTM"));
  EXPECT_TRUE(root_.Exists("WEB/SUB/DERIR2.HTM"));

  EXPECT_EQ(ErrorOf([&] { fs_.RemovePages("C:\\NOPE", kPoint); }), 0);
  // A page removed and made again is found by its new name in any case.
  WriteWhole(fs_, "C:\\WEB\\DERIR1.HTM", WriteMode::kCreate, "new page");
  EXPECT_EQ(ReadWhole(fs_, "C:\\WEB\\derir1.htm"), "new page");
}

}  // namespace
}  // namespace listora
