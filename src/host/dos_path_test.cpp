#include "host/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/memory_host_files.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using listora_test::WorkingFolder;
using Purpose = DosPathResolver::Purpose;
using namespace std::string_literals;

// Whether two host paths name the same file or folder.
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  // A path that cannot be looked at equals nothing, not even itself, so a resolver that returns a
  // missing path fails the comparison.
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The host path with its separators written the DOS way.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

int ErrorOf(DosPathResolver& resolver, std::string_view path, Purpose purpose) {
  return resolver.Resolve(path, purpose).error;
}

// The host path that `path` resolves to; a failure to resolve it fails the test.
std::string Found(DosPathResolver& resolver, std::string_view path, Purpose purpose) {
  const DosPathResult result = resolver.Resolve(path, purpose);
  EXPECT_TRUE(result.found()) << path << ": " << result.error << " " << result.reason;
  return result.host_path;
}

// A board folder with names in several letter cases: two variants of one folder ("FILES" and
// "Files") and three variants of one file name.
class DosPathTest : public testing::Test {
 protected:
  // FILES and Files, and the three report names, stay apart only on a file system that tells
  // letter case apart; elsewhere they would merge and the byte-order rows could not hold.
  DosPathTest() {
    root_.Put("PCB/CNAMES.@@@", "names");
    root_.Put("Files/one.txt", "1");
    root_.Put("FILES/two.txt", "2");
    root_.Put("data/report.txt", "lower");
    root_.Put("data/Report.TXT", "mixed");
    root_.Put("data/REPORT.txt", "upper");
    root_.MakeFolder("WEB");
  }

  DosPathResolver Mapped(std::string folder) const {
    DriveMap map;
    map.Set('C', std::move(folder));
    return DosPathResolver(host_, map);
  }
  std::string Host(std::string_view relative) const { return root_.HostPath(relative); }

  TempFolder root_;
  mutable PosixHostFiles host_;
};

TEST_F(DosPathTest, FindsExistingFilesWhateverTheSeparatorsAndLetterCase) {
  DosPathResolver resolver = Mapped(root_.path());
  const struct {
    std::string dos_path;
    std::string host;
  } cases[] = {
      {"C:\\PCB\\CNAMES.@@@", "PCB/CNAMES.@@@"},
      {"c:/pcb/cnames.@@@", "PCB/CNAMES.@@@"},
      {"C:PCB\\CNAMES.@@@", "PCB/CNAMES.@@@"},
      {"C:\\\\PCB\\/\\CNAMES.@@@", "PCB/CNAMES.@@@"},
      {"C:\\PCB\\..\\PCB\\.\\CNAMES.@@@", "PCB/CNAMES.@@@"},
      // An exact name wins over the other variants.
      {"C:\\Files\\one.txt", "Files/one.txt"},
      {"C:\\FILES\\two.txt", "FILES/two.txt"},
      {"C:\\DATA\\report.txt", "data/report.txt"},
      {"C:\\DATA\\Report.TXT", "data/Report.TXT"},
      // Otherwise the first variant in byte order of names ("FILES" before "Files").
      {"C:\\files\\TWO.TXT", "FILES/two.txt"},
      {"C:\\data\\RePort.Txt", "data/REPORT.txt"},
  };
  for (const auto& c : cases) {
    const std::string host = Found(resolver, c.dos_path, Purpose::kExistingFile);
    EXPECT_TRUE(SameEntry(host, Host(c.host))) << c.dos_path << " gave " << host;
  }
  // The variant chosen for "files" is FILES, which has no one.txt.
  EXPECT_EQ(ErrorOf(resolver, "C:\\files\\one.txt", Purpose::kExistingFile), 53);
}

TEST_F(DosPathTest, NewFilesKeepTheirNameUnlessAVariantExists) {
  DosPathResolver resolver = Mapped(root_.path());
  const std::string fresh = Found(resolver, "C:\\data\\New.Htm", Purpose::kNewFile);
  EXPECT_EQ(std::filesystem::path(fresh).filename(), "New.Htm");
  EXPECT_TRUE(SameEntry(std::filesystem::path(fresh).parent_path(), Host("data")));

  const std::string variant = Found(resolver, "C:\\DATA\\rePORT.TXT", Purpose::kNewFile);
  EXPECT_TRUE(SameEntry(variant, Host("data/REPORT.txt"))) << variant;
}

TEST_F(DosPathTest, FoldersAreResolvedTheSameWay) {
  DosPathResolver resolver = Mapped(root_.path());
  EXPECT_TRUE(SameEntry(Found(resolver, "C:\\web", Purpose::kFolder), Host("WEB")));
  EXPECT_TRUE(SameEntry(Found(resolver, "C:\\web\\", Purpose::kFolder), Host("WEB")));
  EXPECT_TRUE(SameEntry(Found(resolver, "C:", Purpose::kFolder), root_.path()));
  EXPECT_TRUE(SameEntry(Found(resolver, "C:\\", Purpose::kFolder), root_.path()));
}

// A drive whose mapped folder is missing, or is a file, names no folder.
TEST_F(DosPathTest, ABareDriveMustStandForAFolder) {
  for (const std::string& folder : {Host("NOPE"), Host("PCB/CNAMES.@@@")}) {
    SCOPED_TRACE(folder);
    DosPathResolver resolver = Mapped(folder);
    for (const char* dos_path : {"C:", "C:\\"}) {
      EXPECT_EQ(ErrorOf(resolver, dos_path, Purpose::kFolder), 76) << dos_path;
    }
  }
}

TEST_F(DosPathTest, FailuresGiveTheirErrorNumbers) {
  DosPathResolver resolver = Mapped(root_.path());
  // The same kind of mistake gives different numbers by where it stands: a missing last name of an
  // existing file is 53, a missing folder on the way is 76. "C:\PCB\.." is 75 because the dots
  // reduce it to the drive's folder. The names of 256 bytes are one over the limit. The text with
  // the NUL needs the `s` suffix, since a plain literal would end at that byte.
  const struct {
    std::string dos_path;
    Purpose purpose;
    int error;
  } cases[] = {
      {"C:\\PCB\\missing.dat", Purpose::kExistingFile, 53},
      {"C:\\NOPE\\x.dat", Purpose::kExistingFile, 76},
      {"C:\\NOPE\\x.dat", Purpose::kNewFile, 76},
      {"C:\\NOPE", Purpose::kFolder, 76},
      {"C:\\PCB\\CNAMES.@@@\\x", Purpose::kExistingFile, 76},
      {"C:\\PCB\\CNAMES.@@@\\x", Purpose::kNewFile, 76},
      {"C:\\PCB\\CNAMES.@@@", Purpose::kFolder, 76},
      {"D:\\PCB\\CNAMES.@@@", Purpose::kExistingFile, 76},
      {"d:\\x", Purpose::kNewFile, 76},
      {"C:\\PCB", Purpose::kExistingFile, 75},
      {"C:\\PCB", Purpose::kNewFile, 75},
      {"C:\\PCB\\..", Purpose::kExistingFile, 75},
      {"C:", Purpose::kExistingFile, 75},
      {"C:\\", Purpose::kNewFile, 75},
      {"", Purpose::kExistingFile, 64},
      {"", Purpose::kNewFile, 64},
      {"C:\\PCB\\a\0b"s, Purpose::kExistingFile, 64},
      {"C:\\PCB\\" + std::string(256, 'n'), Purpose::kExistingFile, 64},
      {"C:\\PCB\\" + std::string(256, 'n'), Purpose::kNewFile, 64},
      {"C:\\" + std::string(256, 'n') + "\\x", Purpose::kExistingFile, 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(resolver, c.dos_path, c.purpose), c.error)
        << '"' << c.dos_path << "\" purpose " << static_cast<int>(c.purpose);
  }
}

TEST_F(DosPathTest, WithoutAMapEveryDriveIsTheHostRoot) {
  DosPathResolver resolver(host_, std::nullopt);
  const std::string dos_root = Backslashed(root_.path());
  EXPECT_TRUE(
      SameEntry(Found(resolver, "C:" + dos_root + "\\pcb\\cnames.@@@", Purpose::kExistingFile),
                Host("PCB/CNAMES.@@@")));
  EXPECT_TRUE(
      SameEntry(Found(resolver, "x:" + dos_root + "\\PCB\\CNAMES.@@@", Purpose::kExistingFile),
                Host("PCB/CNAMES.@@@")));
}

TEST_F(DosPathTest, PathsWithoutADriveStartAtTheRootOrTheCurrentFolder) {
  const WorkingFolder inside(Host("PCB"));
  for (DosPathResolver resolver : {DosPathResolver(host_, std::nullopt), Mapped("/nonexistent")}) {
    EXPECT_TRUE(SameEntry(
        Found(resolver, Backslashed(root_.path()) + "\\Files\\ONE.TXT", Purpose::kExistingFile),
        Host("Files/one.txt")));
    EXPECT_TRUE(
        SameEntry(Found(resolver, "cnames.@@@", Purpose::kExistingFile), Host("PCB/CNAMES.@@@")));
    EXPECT_TRUE(SameEntry(Found(resolver, "..\\data\\report.txt", Purpose::kExistingFile),
                          Host("data/report.txt")));
  }
}

TEST_F(DosPathTest, ARelativeDriveFolderIsTakenFromTheCurrentFolder) {
  const WorkingFolder inside(root_.path());
  DosPathResolver resolver = Mapped("PCB");
  EXPECT_TRUE(
      SameEntry(Found(resolver, "C:\\cnames.@@@", Purpose::kExistingFile), Host("PCB/CNAMES.@@@")));
}

// A link to nothing is still an entry of that exact name: it is used, not a case variant.
TEST_F(DosPathTest, ALinkToNothingIsAnEntryOfItsName) {
  root_.Put("PCB/CNAMES.ADD", "add");
  ASSERT_EQ(symlink("/nonexistent", Host("PCB/CNAMES.add").c_str()), 0);
  DosPathResolver resolver = Mapped(root_.path());
  // Not the case variant CNAMES.ADD.
  EXPECT_EQ(ErrorOf(resolver, "C:\\PCB\\CNAMES.add", Purpose::kExistingFile), 53);
  EXPECT_EQ(Found(resolver, "C:\\PCB\\CNAMES.add", Purpose::kNewFile),
            JoinHostPath(Host("PCB"), "CNAMES.add"));
}

TEST_F(DosPathTest, RemembersItsOwnCreationsAndRemovals) {
  DosPathResolver resolver = Mapped(root_.path());
  EXPECT_EQ(ErrorOf(resolver, "C:\\WEB\\page.htm", Purpose::kExistingFile), 53);
  root_.Put("WEB/PAGE.HTM", "made by the run");
  resolver.NoteCreated(Host("WEB/PAGE.HTM"));
  EXPECT_TRUE(SameEntry(Found(resolver, "C:\\WEB\\page.htm", Purpose::kExistingFile),
                        Host("WEB/PAGE.HTM")));

  std::filesystem::remove(Host("data/REPORT.txt"));
  resolver.NoteRemoved(Host("data/REPORT.txt"));
  EXPECT_TRUE(SameEntry(Found(resolver, "C:\\data\\RePort.Txt", Purpose::kExistingFile),
                        Host("data/Report.TXT")));
}

// A resolver that has found folders before answers as a fresh one does once they have moved,
// gone or changed their letter case: what it knew of them gives way to what the host shows.
TEST_F(DosPathTest, FoldersThatChangedAreReportedAsAFreshLookFindsThem) {
  DosPathResolver warm = Mapped(root_.path());
  for (const char* dos_path :
       {"C:\\Files\\one.txt", "C:\\data\\report.txt", "C:\\PCB\\CNAMES.@@@"}) {
    Found(warm, dos_path, Purpose::kExistingFile);
  }
  std::filesystem::rename(Host("Files"), Host("Moved"));
  std::filesystem::remove_all(Host("data"));
  root_.Put("data", "a file now");
  std::filesystem::rename(Host("PCB"), Host("pcb"));
  for (const char* dos_path : {"C:\\Files\\one.txt", "C:\\data\\report.txt", "C:\\PCB\\CNAMES.@@@",
                               "C:\\Files\\x\\y.txt"}) {
    for (const Purpose purpose : {Purpose::kExistingFile, Purpose::kNewFile, Purpose::kFolder}) {
      SCOPED_TRACE(std::string(dos_path) + " purpose " + std::to_string(static_cast<int>(purpose)));
      DosPathResolver fresh = Mapped(root_.path());
      const DosPathResult expected = fresh.Resolve(dos_path, purpose);
      const DosPathResult result = warm.Resolve(dos_path, purpose);
      EXPECT_EQ(result.host_path, expected.host_path);
      EXPECT_EQ(result.error, expected.error);
      EXPECT_EQ(result.reason, expected.reason);
    }
  }
  EXPECT_TRUE(SameEntry(Found(warm, "C:\\PCB\\CNAMES.@@@", Purpose::kExistingFile),
                        Host("pcb/CNAMES.@@@")));
}

// A file is wanted and the path names a folder: said only of a folder that is there, so that
// removing such a path is nothing to do, while a failing look stays a failure.
TEST_F(DosPathTest, SaysWhenAFileIsWantedWhereAFolderIs) {
  DosPathResolver resolver = Mapped(root_.path());
  DosPathResolver no_folder = Mapped(Host("NOPE"));
  const WorkingFolder inside(root_.path());
  const struct {
    DosPathResolver& resolver;
    std::string dos_path;
    Purpose purpose;
    bool names_folder;
  } cases[] = {
      {resolver, "C:\\PCB", Purpose::kNewFile, true},
      {resolver, "C:\\pcb\\", Purpose::kExistingFile, true},
      {resolver, "C:", Purpose::kNewFile, true},
      {resolver, "C:\\PCB\\..", Purpose::kAsWritten, true},
      {resolver, "PCB\\..", Purpose::kNewFile, true},
      {resolver, ".", Purpose::kExistingFile, true},
      {no_folder, "C:", Purpose::kNewFile, false},
      {no_folder, "C:\\", Purpose::kExistingFile, false},
  };
  for (const auto& c : cases) {
    const DosPathResult result = c.resolver.Resolve(c.dos_path, c.purpose);
    EXPECT_EQ(result.error, 75) << c.dos_path;
    EXPECT_EQ(result.names_folder, c.names_folder) << c.dos_path;
  }
  for (const char* missing : {"C:\\PCB\\NEW.DAT", "C:\\NOPE\\X", "C:\\PCB\\CNAMES.@@@"}) {
    EXPECT_FALSE(resolver.Resolve(missing, Purpose::kNewFile).names_folder) << missing;
  }
}

TEST(JoinHostPathTest, DoesNotDoubleTheSeparator) {
  EXPECT_EQ(JoinHostPath("/", "x"), "/x");
  EXPECT_EQ(JoinHostPath("/srv", "x"), "/srv/x");
  EXPECT_EQ(JoinHostPath("/srv/", "x"), "/srv/x");
}

// On a drive or from the root, "." and ".." are read from the DOS text before any lookup:
// ".." drops the component before it and stays at the drive's folder or the root, even after
// a folder that is a link elsewhere. A path relative to the current folder keeps the host's
// meaning.
TEST(DosPathDotsTest, DotDotStaysOnItsDrive) {
  MemoryHostFiles host("/work");
  host.AddFile("/x.txt", "root");
  host.AddFile("/srv/x.txt", "above the drive");
  host.AddFile("/srv/c/x.txt", "drive");
  host.AddFile("/srv/c/pcb/x.txt", "pcb");
  host.AddFile("/etc/x.txt", "etc");
  host.AddLink("/srv/c/elsewhere", "/etc");
  DriveMap map;
  map.Set('C', "/srv/c");
  DosPathResolver mapped(host, map);
  DosPathResolver unmapped(host, std::nullopt);
  const struct {
    std::string dos_path;
    DosPathResolver& resolver;
    std::string bytes;
  } cases[] = {
      {"C:..\\..\\X.TXT", mapped, "drive"},          {"C:\\..\\..\\..\\X.TXT", mapped, "drive"},
      {"C:\\PCB\\..\\..\\X.TXT", mapped, "drive"},   {"C:/pcb/./../pcb/x.txt", mapped, "pcb"},
      {"C:\\ELSEWHERE\\..\\X.TXT", mapped, "drive"}, {"C:\\ELSEWHERE\\X.TXT", mapped, "etc"},
      {"C:\\..\\X.TXT", unmapped, "root"},           {"\\..\\..\\ETC\\X.TXT", mapped, "etc"},
      {"..\\srv\\X.TXT", mapped, "above the drive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_path);
    const std::string found =
        Found(c.resolver, c.dos_path, DosPathResolver::Purpose::kExistingFile);
    EXPECT_EQ(host.BytesAt(found), c.bytes) << found;
  }
  // The drive's folder is no file.
  EXPECT_EQ(ErrorOf(mapped, "C:\\PCB\\..\\..", DosPathResolver::Purpose::kExistingFile), 75);
}

// What the set-up check shows: the host path as found, or as far as its folders are found
// with the rest as written, and nothing where no host path can stand.
TEST(DosPathMapAsFarAsFoundTest, ShowsTheFoundFoldersAndTheRestAsWritten) {
  MemoryHostFiles host("/work");
  host.AddFile("/srv/c/pcb/CNAMES.@@@", "names");
  host.AddFolder("/srv/c/web");
  host.AddFolder("/work/board");
  DriveMap map;
  map.Set('C', "/srv/c");
  // E is in the map but its folder is not on the host, unlike D, which the map does not name: the
  // first still has a path to show, the second has none.
  map.Set('E', "/srv/missing");
  DosPathResolver mapped(host, map);
  DosPathResolver unmapped(host, std::nullopt);
  const struct {
    std::string dos_path;
    DosPathResolver& resolver;
    std::optional<std::string> host_path;
  } cases[] = {
      {"C:\\PCB\\cnames.@@@", mapped, "/srv/c/pcb/CNAMES.@@@"},
      {"C:\\PCB\\NEW.TXT", mapped, "/srv/c/pcb/NEW.TXT"},
      {"c:\\WEB", mapped, "/srv/c/web"},
      {"C:", mapped, "/srv/c"},
      {"C:\\PCB\\Gone\\Deeper\\\\DIR.LST", mapped, "/srv/c/pcb/Gone/Deeper/DIR.LST"},
      {"C:PCB\\CNAMES.@@@\\x", mapped, "/srv/c/pcb/CNAMES.@@@/x"},
      {"E:\\PCB\\X", mapped, "/srv/missing/PCB/X"},
      {"E:", mapped, "/srv/missing"},
      {"D:\\PCB\\X", mapped, std::nullopt},
      {"C:\\srv\\C\\PCB\\Gone\\X", unmapped, "/srv/c/pcb/Gone/X"},
      {"\\nowhere\\X", mapped, "/nowhere/X"},
      {"BOARD\\gone\\X", mapped, "./board/gone/X"},
      {"gone\\X", mapped, "./gone/X"},
      {"", mapped, std::nullopt},
      {"C:\\PCB\\a\0b"s, mapped, std::nullopt},
  };
  // In "C:PCB\CNAMES.@@@\x" the front up to CNAMES.@@@ fails because that is a file; "C:PCB\" is
  // found as /srv/c/pcb and the rest is appended in its own spelling. "C:\PCB\NEW.TXT" needs no
  // such search, as it resolves as a new file.
  for (const auto& c : cases) {
    EXPECT_EQ(c.resolver.MapAsFarAsFound(c.dos_path), c.host_path) << '"' << c.dos_path << '"';
  }
}

// A drive mapped to a folder that is not there: what is wrong is told by the first component
// of the host folder that is missing or no folder.
TEST(MissingPartOfFolderTest, NamesTheFirstComponentAtFault) {
  MemoryHostFiles host("/work");
  host.AddFolder("/var/www/html");
  host.AddFile("/var/www/index.html", "");
  host.AddLink("/var/www/old", "/var/gone");
  host.AddFolder("/work/board");
  const struct {
    std::string folder;
    std::optional<std::string> missing;
  } cases[] = {
      {"/var/www/htm/files", "htm does not exist in /var/www"},
      {"/var/www/html/files", "files does not exist in /var/www/html"},
      {"/var//www/htm/", "htm does not exist in /var/www"},
      {"/srv/www", "srv does not exist in /"},
      {"/var/www/index.html/files", "index.html in /var/www is no folder"},
      {"/var/www/old/files", "old in /var/www is a link to nothing"},
      {"web", "web does not exist in the current folder"},
      {"board/web", "web does not exist in board"},
      {"/var/www/html", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingPartOfFolder(host, c.folder), c.missing) << c.folder;

  DriveMap map;
  map.Set('W', "/var/www/htm/files");
  DosPathResolver resolver(host, map);
  const DosPathResult result = resolver.Resolve("W:\\DERIR1.HTM", Purpose::kNewFile);
  EXPECT_EQ(result.error, 76);
  EXPECT_EQ(result.reason,
            "drive W: is /var/www/htm/files, which does not exist: htm does not exist in "
            "/var/www");
}

}  // namespace
}  // namespace listora
