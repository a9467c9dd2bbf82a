/*
 * Checks the directory-list stage at three depths: one directory-list file read into a table, the
 * walk over a conference list with recorded steps, and the whole stage from "dirlist.$$$" to its
 * rewritten form. Files live in memory and the status object records screens and diagnostics, so
 * the tests can compare exact bytes and messages.
 */
#include "pcboard/directory_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "config/recorded_status_for_test.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/conference_records.h"
#include "pcboard/directory_list_record_for_test.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

using test_files::DirListRecord;
using test_files::MemoryFileSystem;
using test_files::MemoryReadableFile;

std::string Blanks(size_t count) { return std::string(count, ' '); }

// A conference's directory-list file holding `bytes`.
ByteFileReader ListFile(std::string bytes) {
  return ByteFileReader(std::make_unique<MemoryReadableFile>(std::move(bytes)), "C:\\PCB\\CONF.LST",
                        ReadRole::kDirListFile);
}

std::vector<std::string> Paths(const DirectoryTable& table) {
  std::vector<std::string> paths;
  for (const DirectoryEntry& row : table.rows()) paths.push_back(row.Path);
  return paths;
}

TEST(AddDirectoryListFileTest, ReadsWholeRecordsOnly) {
  // 200 bytes: two records and 8 bytes of a third, which are never read.
  ByteFileReader file =
      ListFile(DirListRecord("C:\\ONE", "") + DirListRecord("C:\\TWO", "") + "C:\\LOST ");
  DirectoryTable table;
  AddDirectoryListFile(file, "Conf", table);
  EXPECT_EQ(Paths(table), (std::vector<std::string>{"C:\\ONE", "C:\\TWO"}));

  // A file of 0 bytes has no records; the table is the one from above, so its count stays at 2.
  ByteFileReader empty = ListFile("");
  AddDirectoryListFile(empty, "Conf", table);
  EXPECT_EQ(table.EntryCount(), 2U);
}

// The fourth record is the first one again once blanks and case are levelled, so its description
// "Again" is dropped; the blank path takes no row, though its description is filled.
TEST(AddDirectoryListFileTest, BlankPathsAddNothingAndDuplicatesKeepTheirFirstRecord) {
  ByteFileReader file = ListFile(
      DirListRecord("  c:\\files\\dir1 ", "First") + DirListRecord("", "Blank") +
      DirListRecord("C:\\FILES\\DIR2", "Second") + DirListRecord("C:\\FILES\\DIR1", "Again"));
  DirectoryTable table;
  AddDirectoryListFile(file, "Main Board", table);
  ASSERT_EQ(Paths(table), (std::vector<std::string>{"C:\\FILES\\DIR1", "C:\\FILES\\DIR2"}));
  EXPECT_EQ(table.rows()[0].Description, "FIRST");
  // The conference name keeps its case, unlike path and description.
  EXPECT_EQ(table.rows()[1].ConferenceName, "Main Board");
}

TEST(AddDirectoryListFileTest, FullTableFailsAtTheFirstNewPathAfterKnownOnes) {
  DirectoryTable table;
  for (int row = 1; row <= 2500; ++row) table.Add({"C:\\D" + std::to_string(row), "", ""});

  // Known paths need no row, so a full table takes them, in lower case too.
  ByteFileReader known = ListFile(DirListRecord("C:\\D1", "") + DirListRecord("c:\\d2", ""));
  EXPECT_NO_THROW(AddDirectoryListFile(known, "Conf", table));

  // The third record is the first that needs a row, and reading stops there: D3 after it is not
  // reached.
  ByteFileReader with_new = ListFile(DirListRecord("C:\\D1", "") + DirListRecord("C:\\D2", "") +
                                     DirListRecord("C:\\NEW", "") + DirListRecord("C:\\D3", ""));
  try {
    AddDirectoryListFile(with_new, "Conf", table);
    ADD_FAILURE() << "a new path was stored in a full table";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kSubscriptOutOfRange);
    EXPECT_EQ(failure.point(), FailurePoint::kStoreDirectory);
    // The failure names the file being read, not the directory that had no room; that one is in
    // the reason.
    EXPECT_EQ(failure.dos_path(), "C:\\PCB\\CONF.LST");
    EXPECT_EQ(failure.reason(),
              "the directory table is full: it holds 2500 directories, and C:\\NEW would be one "
              "more");
  }
  EXPECT_EQ(table.EntryCount(), 2500U);
}

// The directory-list stage on a small board: conference lines as the conference stage writes
// them, their directory-list files, and "dirlist.$$$" rewritten as the directory list.
class BuildDirectoryListTest : public ::testing::Test {
 protected:
  void ListConferences(const std::vector<std::string>& lines) {
    std::string list;
    for (const std::string& line : lines) list += line + "\r\n";
    fs_.Add("dirlist.$$$", list);
  }

  std::string Build() {
    // The 3 goes to the conference screens only; the walk ends with the list, whatever this number
    // says.
    BuildDirectoryList(fs_, status_, 3);
    return fs_.Bytes("dirlist.$$$");
  }

  MemoryFileSystem fs_;
  test_status::RecordedStatus status_;
};

// Covers in one run a directory repeated in another file, a blank path, a conference whose file is
// missing and a conference listed twice.
TEST_F(BuildDirectoryListTest, CollectsDistinctDirectoriesInOrderOfFirstAppearance) {
  fs_.Add("C:\\LISTS\\ONE.LST", DirListRecord("C:\\FILES\\DIR1", "Utilities") +
                                    DirListRecord("c:\\files\\dir2", "Games"));
  fs_.Add("C:\\LISTS\\TWO.LST", DirListRecord(" c:\\Files\\Dir1 ", "Other description") +
                                    DirListRecord("", "nothing") +
                                    DirListRecord("C:\\FILES\\DIR3", ""));
  ListConferences({
      ConferenceLine(1, "C:\\LISTS\\ONE.LST", "First Conf"),
      ConferenceLine(2, "C:\\LISTS\\MISSING.LST", "Gone"),
      ConferenceLine(3, "C:\\LISTS\\TWO.LST", "Second"),
      ConferenceLine(1, "C:\\LISTS\\ONE.LST", "First Conf"),
  });
  // Column check: the path has 13 characters and 26 blanks fill it to 39, UTILITIES has 9 and 31
  // blanks fill it to 40 more, so the conference name starts at column 80. DIR1 keeps the
  // conference it was first seen in.
  EXPECT_EQ(Build(), "C:\\FILES\\DIR1" + Blanks(26) + "UTILITIES" + Blanks(31) + "First Conf\r\n" +
                         "C:\\FILES\\DIR2" + Blanks(26) + "GAMES" + Blanks(35) + "First Conf\r\n" +
                         "C:\\FILES\\DIR3" + Blanks(26) + Blanks(40) + "Second\r\n" + Blanks(79) +
                         "\r\n");
  // Trying to read a missing file must not create it.
  EXPECT_FALSE(fs_.Exists("C:\\LISTS\\MISSING.LST"));
  EXPECT_EQ(
      status_.diagnostics,
      (std::vector<std::string>{
          "passed over the rest of conference 2 (Gone): error 53 at C:\\LISTS\\MISSING.LST"}));
}

// Records what each conference came to, as the set-up check reports it.
class RecordedConferenceSteps : public ConferenceSteps {
 public:
  void Collected(std::string_view conference_line, size_t new_directories,
                 const Failure* failure) override {
    // One line of text per call, with the failure reduced to its number, makes the order of calls
    // and their values comparable in one step.
    steps.push_back(
        std::string(DirListPathOfLine(conference_line)) + " " + std::to_string(new_directories) +
        " new" + (failure != nullptr ? ", error " + std::to_string(failure->error_number()) : ""));
  }
  std::vector<std::string> steps;
};

// Each conference comes to its steps with the directories it added, whether its file was read
// to its end or failed part of the way; the walk goes on with the next conference.
TEST_F(BuildDirectoryListTest, CollectingTellsEachConferenceWhatItAdded) {
  fs_.Add("C:\\ONE.LST",
          DirListRecord("C:\\DIR1", "") + DirListRecord("C:\\DIR2", "") + DirListRecord("", ""));
  fs_.Add("C:\\TWO.LST", DirListRecord("C:\\DIR2", "") + DirListRecord("C:\\DIR3", ""));
  const std::string list = ConferenceLine(1, "C:\\ONE.LST", "One") + "\r\n" +
                           ConferenceLine(2, "C:\\GONE.LST", "Gone") + "\r\n" +
                           ConferenceLine(3, "C:\\TWO.LST", "Two") + "\r\n" +
                           ConferenceLine(1, "C:\\ONE.LST", "One") + "\r\n";
  MemorySource source(list);
  TextLineReader conferences(source);
  DirectoryTable table;
  RecordedConferenceSteps steps;
  CollectDirectories(fs_, conferences, status_, 3, table, steps);
  // TWO.LST counts 1 because DIR2 is already there from ONE.LST; the second pass over ONE.LST
  // finds both known and counts 0.
  EXPECT_EQ(steps.steps,
            (std::vector<std::string>{"C:\\ONE.LST 2 new", "C:\\GONE.LST 0 new, error 53",
                                      "C:\\TWO.LST 1 new", "C:\\ONE.LST 0 new"}));
  EXPECT_EQ(status_.screens.size(), 4U);
  // No warning appears: these steps only record the failure, and the warning is the work of
  // PassOverSteps.
  EXPECT_TRUE(status_.diagnostics.empty());

  // A file that fails part of the way tells what it added up to the failure.
  for (int row = 4; row <= 2499; ++row) table.Add({"C:\\D" + std::to_string(row), "", ""});
  // The table now has the 3 rows from before and 2496 more, 2499 in all. NEW1 takes the last row
  // and NEW2 fails, hence 1 new with error 9.
  fs_.Add("C:\\MORE.LST", DirListRecord("C:\\NEW1", "") + DirListRecord("C:\\NEW2", ""));
  const std::string more = ConferenceLine(4, "C:\\MORE.LST", "More") + "\r\n";
  MemorySource more_source(more);
  TextLineReader more_conferences(more_source);
  steps.steps.clear();
  CollectDirectories(fs_, more_conferences, status_, 4, table, steps);
  EXPECT_EQ(steps.steps, (std::vector<std::string>{"C:\\MORE.LST 1 new, error 9"}));
}

TEST_F(BuildDirectoryListTest, AnEmptyConferenceListGivesTheClosingLineAlone) {
  ListConferences({});
  EXPECT_EQ(Build(), Blanks(79) + "\r\n");
}

// Once 2500 rows are in use, each later conference is still read, up to its first new path.
TEST_F(BuildDirectoryListTest, FullTableDropsEveryDirectoryBeyondThe2500th) {
  std::string full;
  std::string expected;
  for (int row = 1; row <= 2500; ++row) {
    const std::string path = "C:\\D" + std::to_string(row);
    full += DirListRecord(path, "");
    // The path is filled to 39 characters and the empty description to 40, which puts Full at
    // column 80.
    expected += path + Blanks(39 - path.size()) + Blanks(40) + "Full\r\n";
  }
  fs_.Add("C:\\FULL.LST", full);
  fs_.Add("C:\\MORE.LST", DirListRecord("C:\\D1", "") + DirListRecord("C:\\D2", "") +
                              DirListRecord("C:\\NEW1", "") + DirListRecord("C:\\D3", ""));
  fs_.Add("C:\\LAST.LST", DirListRecord("C:\\NEW2", ""));
  ListConferences({ConferenceLine(1, "C:\\FULL.LST", "Full"),
                   ConferenceLine(2, "C:\\MORE.LST", "More"),
                   ConferenceLine(3, "C:\\LAST.LST", "Last")});
  EXPECT_EQ(Build(), expected + Blanks(79) + "\r\n");
  // The screen comes before the file is read, so the last conference is shown although it can add
  // nothing.
  EXPECT_EQ(status_.screens.back(),
            "conference screen " + ConferenceLine(3, "C:\\LAST.LST", "Last") + " of 3");
  EXPECT_EQ(status_.diagnostics,
            (std::vector<std::string>{
                "passed over the rest of conference 2 (More): error 9 at C:\\MORE.LST",
                "passed over the rest of conference 3 (Last): error 9 at C:\\LAST.LST"}));
}

}  // namespace
}  // namespace listora
