/*
 * Turns the conference list into a list of distinct directories. BuildDirectoryList reads the list
 * through CollectDirectories, which shows a conference's screen and then sends its line down to
 * AddConferenceDirectories and AddDirectoryListFile, where fixed-size records become table
 * entries. Failures travel up as exceptions and stop at CollectDirectories, which hands them to a
 * ConferenceSteps, so rows stored before a failure stay. The table is shared by the whole walk and
 * written out only after the walk has ended.
 */
#include "pcboard/directory_list.h"

#include <algorithm>
#include <string>

#include "base/failure.h"
#include "config/work_files.h"
#include "host/file_streams.h"
#include "pcboard/conference_list.h"
#include "text/printable_text.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr uint64_t kRecordSize = 96;
constexpr uint64_t kRecordsPerRead = 1024;

// The run's steps: a conference whose file fails is passed over from the failure on, with a
// warning.
class PassOverSteps : public ConferenceSteps {
 public:
  explicit PassOverSteps(RunStatus& status) : status_(status) {}

  void Collected(std::string_view conference_line, size_t, const Failure* failure) override {
    if (failure == nullptr) return;
    ++passed_over_;
    status_.PassedOver(*failure, "the rest of conference " +
                                     std::string(TrimBlanks(Columns(conference_line, 1, 9))) +
                                     " (" + std::string(ColumnsFrom(conference_line, 50)) + ")");
  }

  int64_t passed_over() const { return passed_over_; }

 private:
  RunStatus& status_;
  int64_t passed_over_ = 0;
};

}  // namespace

void AddDirectoryListFile(ByteFileReader& file, std::string_view conference_name,
                          DirectoryTable& table) {
  // The division drops an incomplete last record: 200 bytes / 96 gives 2, and the last 8 bytes are
  // not asked for.
  const uint64_t records = file.Length() / kRecordSize;
  std::string chunk;
  for (uint64_t first = 0; first < records; first += kRecordsPerRead) {
    // The last read takes what is left: 1500 records come as 1024 and then 476.
    const uint64_t count = std::min(kRecordsPerRead, records - first);
    chunk = file.ReadPadded(static_cast<int64_t>(first * kRecordSize), count * kRecordSize);
    for (uint64_t i = 0; i < count; ++i) {
      // A view into chunk, good until the next read; EntryFromRecord copies its fields into
      // strings of its own.
      const std::string_view record = std::string_view(chunk).substr(i * kRecordSize, kRecordSize);
      if (!table.Add(EntryFromRecord(record, conference_name))) {
        throw file.ContentFailure(kSubscriptOutOfRange, FailurePoint::kStoreDirectory,
                                  "the directory table is full: it holds " +
                                      std::to_string(DirectoryTable::kRows) + " directories, and " +
                                      PrintableDosText(EntryFromRecord(record, {}).Path) +
                                      " would be one more");
      }
    }
  }
}

// The result points into conference_line and lives no longer than the text behind it.
std::string_view DirListPathOfLine(std::string_view conference_line) {
  return TrimTrailingBlanks(Columns(conference_line, 10, 48));
}

void AddConferenceDirectories(FileSystem& fs, std::string_view conference_line,
                              DirectoryTable& table) {
  ByteFileReader file(fs, DirListPathOfLine(conference_line), ReadRole::kDirListFile);
  AddDirectoryListFile(file, ColumnsFrom(conference_line, 50), table);
}

void CollectDirectories(FileSystem& fs, TextLineReader& conferences, RunStatus& status,
                        Number num_of_conferences, DirectoryTable& table, ConferenceSteps& steps) {
  bool shown = false;  // the conference policy holds from the first conference screen on
  int failed_reads = 0;
  for (;;) {
    std::string_view line;
    try {
      if (!conferences.HasLine()) break;
      line = conferences.NextLine();
      // Only failures in a row count, so a line that reads well clears the counter.
      failed_reads = 0;
    } catch (const Failure& failure) {
      // A failed read of the list passes over one line under the conference policy; a
      // read that keeps failing would never end the stage, so a second one in a row stops
      // the run.
      if (!shown || ++failed_reads > 1) throw;
      status.PassedOver(failure, "a line of the conference list");
      continue;
    }
    status.ShowConferenceScreen(line, num_of_conferences);
    shown = true;
    // Taken before the file is read, so that the difference afterwards counts new directories even
    // when the file fails half-way.
    const size_t known = table.EntryCount();
    try {
      AddConferenceDirectories(fs, line, table);
    } catch (const Failure& failure) {
      // The conference policy: the rest of this conference is passed over.
      steps.Collected(line, table.EntryCount() - known, &failure);
      continue;
    }
    steps.Collected(line, table.EntryCount() - known, nullptr);
  }
}

int64_t BuildDirectoryList(FileSystem& fs, RunStatus& status, Number num_of_conferences) {
  DirectoryTable table;
  PassOverSteps steps(status);
  {
    // The reader lives in a block of its own: it has to be gone before the writer below creates a
    // file under the same name.
    TextFileReader conferences(fs, kDirectoryListFile, ReadRole::kConferenceList);
    CollectDirectories(fs, conferences.lines(), status, num_of_conferences, table, steps);
  }
  TextFileWriter list(fs, kDirectoryListFile, WriteMode::kCreate, WriteRole::kDirectoryList);
  WriteDirectoryList(table, list.lines());
  list.Close();
  return steps.passed_over();
}

}  // namespace listora
