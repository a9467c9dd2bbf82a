#include "run/driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"
#include "run/error_trap.h"
#include "text/byte_stream.h"
#include "text/text_rules.h"

namespace listora {
namespace {

using listora_test::CrLf;
using listora_test::TempFolder;
using listora_test::WorkingFolder;

// ---- A small board, byte by byte ----

std::string U16(unsigned value) {
  return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// `text` cut or filled up to `size` bytes with `fill`.
std::string Field(std::string_view text, size_t size, char fill) {
  std::string field(text.substr(0, size));
  field.resize(size, fill);
  return field;
}

struct Conference {
  std::string name;
  std::string dir_list_path;
};

// CNAMES.@@@ with 128-byte records: the name at record offset 0, the directory-list path at
// record offset 62, which is file offset (n + 1) x 128 - 64 for conference n.
std::string CnamesFile(const std::vector<Conference>& conferences) {
  constexpr size_t kRecordSize = 128;
  std::string file = U16(kRecordSize);
  for (const Conference& conference : conferences) {
    std::string record(kRecordSize, '\0');
    record.replace(0, 14, Field(conference.name, 14, '\0'));
    record.replace(kRecordSize - 66, 33, Field(conference.dir_list_path, 33, '\0'));
    file += record;
  }
  return file;
}

// CNAMES.ADD: 256-byte records, the name continuation at record offset 208.
std::string CnamesAddFile(const std::vector<std::string>& continuations) {
  std::string file;
  for (const std::string& continuation : continuations) {
    std::string record(256, '\0');
    record.replace(208, 47, Field(continuation, 47, '\0'));
    file += record;
  }
  return file;
}

// A directory-list file: 96-byte records, the text path at 0 and the description at 59,
// both blank-padded.
std::string DirListFile(const std::vector<std::pair<std::string, std::string>>& directories) {
  std::string file;
  for (const auto& [path, description] : directories) {
    file += Field(path, 30, ' ') + std::string(29, ' ') + Field(description, 35, ' ') + "  ";
  }
  return file;
}

// A file-location index knowing MAIN.ZIP and ONE.ZIP, both in C:\FILES\.
std::string IndexFile() {
  std::string header = U16(2);
  for (int letter = 1; letter <= 27; ++letter) {
    header += U16(letter <= 13 ? 0 : letter <= 15 ? 1 : 2);  // M is record 0, O record 1
  }
  header.resize(128, '\0');
  return header + "MAIN    ZIP" + U16(0) + "ONE     ZIP" + U16(0) + Field("C:\\FILES\\", 64, '\0');
}

std::string PcboardDat() {
  std::string text;
  for (int line = 1; line <= 94; ++line) {
    text += line == 31 ? "C:\\PCB\\CNAMES" : line == 94 ? "Fault Test BBS" : "setting";
    text += "\r\n";
  }
  return text;
}

// How the board links file names: FTP with a members list, or URL for everyone.
enum class Links { kFtpForMembers, kUrlForAll };

// Drive C: is the folder "c". The main board and conference 1 list four directories (one
// twice); conference 2's directory-list file is missing, one directory text is missing and
// one directory is in the skip list. A clean run writes pages 1 and 2 of five list lines.
void WriteBoard(const TempFolder& folder, Links links) {
  const bool ftp = links == Links::kFtpForMembers;
  folder.Put("listora.cfg",
             CrLf({"C:\\PCB\\FILES.IDX", "1", "C:\\WEB", "C:\\PCB", "C:\\PCB\\SKIP.LST",
                   ftp ? "C:\\PCB\\DO.LNK" : "ALL", "ftp.example.com", "www.example.com",
                   "http://www.example.com/", ftp ? "FTP" : "URL", "YES", "1-2", "DEBUG ON"}));
  folder.Put("listora.drv", "C: " + folder.HostPath("c") + "\n");
  folder.Put("c/PCB/PCBOARD.DAT", PcboardDat());
  folder.Put("c/PCB/CNAMES.@@@", CnamesFile({{"Main Board", "C:\\PCB\\DIR0.LST"},
                                             {"First", "C:\\PCB\\DIR1.LST"},
                                             {"Second", "C:\\PCB\\DIR2.LST"}}));
  folder.Put("c/PCB/CNAMES.ADD", CnamesAddFile({"", " Conference", ""}));
  folder.Put("c/PCB/DIR0.LST", DirListFile({{"C:\\FILES\\MAIN.TXT", "Main files"}}));
  folder.Put("c/PCB/DIR1.LST", DirListFile({{"c:\\files\\one.txt", "One"},
                                            {"C:\\FILES\\MAIN.TXT", "Main again"},
                                            {"C:\\FILES\\GONE.TXT", "Gone"},
                                            {"C:\\FILES\\SKIPPED.TXT", "Skipped"}}));
  folder.Put("c/PCB/FILES.IDX", IndexFile());
  folder.Put("c/PCB/SKIP.LST", CrLf({"  c:\\files\\skipped.txt  "}));
  if (ftp) folder.Put("c/PCB/DO.LNK", CrLf({"C:\\FILES\\MAIN.TXT"}));
  folder.Put("c/FILES/MAIN.TXT",
             CrLf({"MAIN FILES", "MAIN.ZIP         12345 01-01-95 The main archive",
                   "                                 and its second line"}));
  folder.Put("c/FILES/one.txt", CrLf({"ONE FILE", "ONE.ZIP            999 02-02-96 One file",
                                      "XYZ.ZIP            111 02-02-96 Not in the index"}));
  folder.Put("c/WEB/derir9.htm", "an old page");
  folder.Put("c/WEB/keep.txt", "not a page");
}

// ---- Fault injection ----

enum class OperationKind {
  kOpenForReading,
  kOpenForWriting,
  kRead,
  kWrite,
  kClose,
  kRemove,
  kList
};

// One file operation of a run: what it did on which path (as the program names it,
// upper-cased), the how-manyth opening for reading of that path it is or belongs to, and the
// how-manyth use of its open file.
struct Operation {
  OperationKind kind;
  std::string path;
  int opening = 0;
  int use = 0;

  bool operator==(const Operation&) const = default;
  std::string Describe() const {
    static const char* const kNames[] = {
        "open for reading", "open for writing", "read", "write", "close", "remove", "list"};
    return std::string(kNames[static_cast<int>(kind)]) + " " + path + " (opening " +
           std::to_string(opening) + ", use " + std::to_string(use) + ")";
  }
};

// Passes every operation on to the host's file system, except that the `fail_at`-th operation
// of the chosen kinds fails with `error` instead of taking place.
class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem(FileSystem& inner, std::set<OperationKind> kinds, int fail_at, int error)
      : inner_(inner), kinds_(std::move(kinds)), fail_at_(fail_at), error_(error) {}

  // Every operation of the run so far, of any kind.
  const std::vector<Operation>& operations() const { return operations_; }

  void Happen(const Operation& operation, FailurePoint point) {
    operations_.push_back(operation);
    if (!kinds_.contains(operation.kind)) return;
    if (++chosen_count_ == fail_at_) throw Failure(error_, point);
  }

  void SetDriveMap(std::optional<DriveMap> map) override { inner_.SetDriveMap(std::move(map)); }
  std::optional<std::string> HostPathOf(std::string_view path) override {
    return inner_.HostPathOf(path);
  }
  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path, FailurePoint point) override;
  std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                               FailurePoint point) override;
  void RemoveIfExists(std::string_view path, FailurePoint point) override {
    Happen({OperationKind::kRemove, UpperCase(path)}, point);
    inner_.RemoveIfExists(path, point);
  }
  FolderListing ListFolder(std::string_view folder, FailurePoint point) override {
    Happen({OperationKind::kList, UpperCase(folder)}, point);
    return inner_.ListFolder(folder, point);
  }
  void RemoveListedFiles(const FolderListing& listing, std::span<const std::string> names,
                         FailurePoint point) override {
    for (const std::string& name : names) {
      Happen({OperationKind::kRemove, UpperCase(listing.folder + "\\" + name)}, point);
    }
    inner_.RemoveListedFiles(listing, names, point);
  }
  FolderLock LockCurrentFolder(FailurePoint point, const LockWaitNotice& notice) override {
    return inner_.LockCurrentFolder(point, notice);
  }
  FolderLock LockFolder(std::string_view folder, FailurePoint point,
                        const LockWaitNotice& notice) override {
    return inner_.LockFolder(folder, point, notice);
  }
  void KeepFilesRead() override { inner_.KeepFilesRead(); }
  void NoteFileRead(std::string_view path) override { inner_.NoteFileRead(path); }
  void FindLinkTarget(std::string_view directory, std::string_view name,
                      LinkTarget& target) override {
    inner_.FindLinkTarget(directory, name, target);
  }
  LinkTreeReport UpdateLinkTree(std::string_view html_dir, const LinkTreePlan& plan) override {
    return inner_.UpdateLinkTree(html_dir, plan);
  }

 private:
  FileSystem& inner_;
  std::set<OperationKind> kinds_;
  int fail_at_;
  int error_;
  int chosen_count_ = 0;
  std::vector<Operation> operations_;
  std::map<std::string, int> openings_;
};

class FaultyReadableFile : public ReadableFile {
 public:
  FaultyReadableFile(FaultyFileSystem& fs, std::unique_ptr<ReadableFile> inner, std::string path,
                     int opening)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)), opening_(opening) {}

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint point) override {
    fs_.Happen({OperationKind::kRead, path_, opening_, ++uses_}, point);
    return inner_->ReadAt(offset, out, point);
  }
  uint64_t Length(FailurePoint point) override {
    fs_.Happen({OperationKind::kRead, path_, opening_, ++uses_}, point);
    return inner_->Length(point);
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<ReadableFile> inner_;
  std::string path_;
  int opening_;
  int uses_ = 0;
};

class FaultyWritableFile : public WritableFile {
 public:
  FaultyWritableFile(FaultyFileSystem& fs, std::unique_ptr<WritableFile> inner, std::string path)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}

  void Write(std::string_view bytes, FailurePoint point) override {
    fs_.Happen({OperationKind::kWrite, path_, 0, ++uses_}, point);
    inner_->Write(bytes, point);
  }
  void WriteAt(uint64_t offset, std::string_view bytes, FailurePoint point) override {
    fs_.Happen({OperationKind::kWrite, path_, 0, ++uses_}, point);
    inner_->WriteAt(offset, bytes, point);
  }
  void Close(FailurePoint point) override {
    fs_.Happen({OperationKind::kClose, path_, 0, ++uses_}, point);
    inner_->Close(point);
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<WritableFile> inner_;
  std::string path_;
  int uses_ = 0;
};

std::unique_ptr<ReadableFile> FaultyFileSystem::OpenForReading(std::string_view path,
                                                               FailurePoint point) {
  const std::string name = UpperCase(path);
  const int opening = ++openings_[name];
  Happen({OperationKind::kOpenForReading, name, opening}, point);
  return std::make_unique<FaultyReadableFile>(*this, inner_.OpenForReading(path, point), name,
                                              opening);
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenForWriting(std::string_view path,
                                                               WriteMode mode, FailurePoint point) {
  const std::string name = UpperCase(path);
  Happen({OperationKind::kOpenForWriting, name}, point);
  return std::make_unique<FaultyWritableFile>(*this, inner_.OpenForWriting(path, mode, point),
                                              name);
}

// ---- What the rules say a failing operation leads to ----

struct Expected {
  int status;
  // For a stopped run: the single message line ("" for the cleared screen), or nothing when
  // the three-line report is due.
  std::optional<std::string> message;
  int report_number = 0;  // the error number of the three-line report, 0 for any
};

// Under the general policy every failure stops the run with the report. A directory text that
// fails to open, and every operation on a conference's directory-list file or on the list of
// conferences once the first conference screen is up (its reads after the first), pass over
// one item and the run goes on.
Expected ExpectedOutcome(const Operation& failing, int error) {
  const std::string& path = failing.path;
  // The closing line of the directory list reads as a directory with an empty path.
  const bool directory_text = path.starts_with("C:\\FILES\\") || path.empty();
  const bool dir_list_file = path.starts_with("C:\\PCB\\DIR") && path.ends_with(".LST");
  if ((failing.kind == OperationKind::kOpenForReading && directory_text) || dir_list_file ||
      (failing.kind == OperationKind::kRead && path == "DIRLIST.$$$" && failing.opening == 1 &&
       failing.use > 1)) {
    return {kFinished, std::nullopt};
  }
  if (error != kFileNotFound || failing.kind != OperationKind::kOpenForReading) {
    return {kStopped, std::nullopt, error};
  }
  // Without its drive map the run finds no board: the missing folder is reported.
  if (path == "LISTORA.DRV") return {kStopped, std::nullopt, 0};
  const bool first = failing.opening == 1;
  if (path == "LISTORA.CFG" && first) return {kStopped, "LISTORA Config file not found"};
  if (path == "C:\\PCB\\SKIP.LST") return {kStopped, "SKIP DIRECTORY file not found"};
  if (path == "C:\\PCB\\PCBOARD.DAT" && first) return {kStopped, "PCB.DAT file not found"};
  if (path == "C:\\PCB\\FILES.IDX" && first) return {kStopped, "BBS INDEX file not found"};
  if (path == "C:\\PCB\\CNAMES.@@@") return {kStopped, "CNAMES.@@@ file not found"};
  if (path == "C:\\PCB\\CNAMES.ADD") return {kStopped, "CNAMES.ADD file not found"};
  if (path == "C:\\PCB\\DO.LNK") return {kStopped, "do.lnk file not found"};
  return {kStopped, ""};
}

struct RunResult {
  int status;
  std::string screen;
  std::vector<Operation> operations;
};

RunResult RunOnFreshBoard(Links links, std::set<OperationKind> kinds, int fail_at, int error) {
  TempFolder folder;
  WriteBoard(folder, links);
  const WorkingFolder inside(folder.path());
  PosixHostFiles host_files;
  DosFileSystem host(host_files);
  FaultyFileSystem fs(host, std::move(kinds), fail_at, error);
  MemorySink sink;
  Console console(sink, false);
  Diagnostics diagnostics(fs);
  const int status = RunListora(fs, console, diagnostics);
  return {status, console.PlainText(), fs.operations()};
}

// Whether `text` is `start` followed by one or more digits and nothing else.
bool IsStartThenDigits(std::string_view text, std::string_view start) {
  return text.starts_with(start) && text.size() > start.size() &&
         text.find_first_not_of("0123456789", start.size()) == std::string_view::npos;
}

void ExpectOutcome(const RunResult& run, const Expected& expected) {
  EXPECT_EQ(run.status, expected.status);
  if (expected.status == kFinished) {
    EXPECT_EQ(run.screen.find("Error"), std::string::npos) << run.screen;
    return;
  }
  if (expected.message) {
    EXPECT_EQ(run.screen, expected.message->empty() ? "" : *expected.message + "\n");
    return;
  }
  const size_t first_end = run.screen.find('\n');
  const size_t second_end = run.screen.find('\n', first_end + 1);
  ASSERT_NE(second_end, std::string::npos) << run.screen;
  const std::string_view screen = run.screen;
  const std::string_view first = screen.substr(0, first_end);
  if (expected.report_number == 0) {
    EXPECT_TRUE(IsStartThenDigits(first, "Error :  ")) << run.screen;
  } else {
    EXPECT_EQ(first, "Error :  " + std::to_string(expected.report_number));
  }
  EXPECT_TRUE(IsStartThenDigits(screen.substr(first_end + 1, second_end - first_end - 1),
                                "Error in Line Number : "))
      << run.screen;
  EXPECT_EQ(screen.substr(second_end + 1),
            "Notify " + std::string(SupportAddress()) + " of this problem.\n");
}

const std::set<OperationKind> kEveryKind = {OperationKind::kOpenForReading,
                                            OperationKind::kOpenForWriting,
                                            OperationKind::kRead,
                                            OperationKind::kWrite,
                                            OperationKind::kClose,
                                            OperationKind::kRemove,
                                            OperationKind::kList};

TEST(DriverTest, ACleanRunWritesThePagesAndRemovesItsWorkFiles) {
  for (const Links links : {Links::kFtpForMembers, Links::kUrlForAll}) {
    TempFolder folder;
    WriteBoard(folder, links);
    const WorkingFolder inside(folder.path());
    PosixHostFiles host;
    DosFileSystem fs(host);
    MemorySink sink;
    Console console(sink, false);
    Diagnostics diagnostics(fs);
    EXPECT_EQ(RunListora(fs, console, diagnostics), kFinished);
    EXPECT_TRUE(folder.Exists("c/WEB/DERIR1.HTM"));
    EXPECT_TRUE(folder.Exists("c/WEB/DERIR2.HTM"));
    EXPECT_FALSE(folder.Exists("c/WEB/DERIR3.HTM"));  // its text is missing
    EXPECT_FALSE(folder.Exists("c/WEB/DERIR4.HTM"));  // skipped
    EXPECT_FALSE(folder.Exists("c/WEB/DERIR5.HTM"));  // the closing line
    EXPECT_FALSE(folder.Exists("c/WEB/derir9.htm"));
    EXPECT_TRUE(folder.Exists("c/WEB/keep.txt"));
    EXPECT_TRUE(folder.Exists("c/WEB/dovora.htm"));
    EXPECT_TRUE(folder.Exists("debug.htm"));
    EXPECT_EQ(folder.Exists("listora.x"), links == Links::kUrlForAll);
    for (const char* work_file : {"clist.$$$", "dirlist.$$$", "contents.$$$"}) {
      EXPECT_FALSE(folder.Exists(work_file)) << work_file;
    }
    const std::string screen = console.PlainText();
    EXPECT_NE(screen.find("\nC:\\FILES\\ONE.TXT\n"), std::string::npos) << screen;
    EXPECT_TRUE(screen.ends_with("\nC:\\WEB\\DERIR2.HTM\n")) << screen;
  }
}

TEST(DriverTest, ABadDriveMapLineStopsTheRunWithItsLineNumber) {
  TempFolder folder;
  WriteBoard(folder, Links::kUrlForAll);
  folder.Put("listora.drv", "# the board\nC: " + folder.HostPath("c") + "\nD:/srv\n");
  const WorkingFolder inside(folder.path());
  PosixHostFiles host;
  DosFileSystem fs(host);
  MemorySink sink;
  Console console(sink, false);
  Diagnostics diagnostics(fs);
  EXPECT_EQ(RunListora(fs, console, diagnostics), kStopped);
  EXPECT_EQ(console.PlainText(), "LISTORA Drive map error in listora.drv line 3\n");
  EXPECT_FALSE(folder.Exists("debug.htm"));
}

struct SweepCase {
  std::string name;
  Links links;
  std::set<OperationKind> kinds;
  int error;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.name; }

class DriverFaultTest : public testing::TestWithParam<SweepCase> {};

// Each file operation of a clean run in turn fails; every such run ends, either finished or
// stopped with what the rules show for that failure.
TEST_P(DriverFaultTest, EveryFailingOperationEndsTheRunAsTheRulesSay) {
  const SweepCase& sweep = GetParam();
  const RunResult clean = RunOnFreshBoard(sweep.links, sweep.kinds, 0, sweep.error);
  ASSERT_EQ(clean.status, kFinished) << clean.screen;
  std::vector<size_t> chosen;
  for (size_t i = 0; i < clean.operations.size(); ++i) {
    if (sweep.kinds.contains(clean.operations[i].kind)) chosen.push_back(i);
  }
  ASSERT_FALSE(chosen.empty());
  for (size_t n = 1; n <= chosen.size(); ++n) {
    const Operation& failing = clean.operations[chosen[n - 1]];
    SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(chosen.size()) + ": " +
                 failing.Describe());
    const RunResult run =
        RunOnFreshBoard(sweep.links, sweep.kinds, static_cast<int>(n), sweep.error);
    ASSERT_GT(run.operations.size(), chosen[n - 1]);
    EXPECT_EQ(run.operations[chosen[n - 1]], failing);
    ExpectOutcome(run, ExpectedOutcome(failing, sweep.error));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, DriverFaultTest,
    testing::Values(
        SweepCase{"every_operation_ftp_75", Links::kFtpForMembers, kEveryKind, 75},
        SweepCase{"every_operation_url_70", Links::kUrlForAll, kEveryKind, 70},
        SweepCase{"openings_ftp_53", Links::kFtpForMembers, {OperationKind::kOpenForReading}, 53},
        SweepCase{"openings_url_53", Links::kUrlForAll, {OperationKind::kOpenForReading}, 53}),
    [](const testing::TestParamInfo<SweepCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace listora
