#include "pcboard/conference_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "config/recorded_status_for_test.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/conference_list.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;
using test_files::MemoryReadableFile;

// A 16-bit number as the board stores it: low byte first.
std::string Word(int value) {
  return {static_cast<char>(value % 256), static_cast<char>(value / 256)};
}

// The raw bytes of one conference's fields, each laid into its record as given (a field
// without a NUL fills its whole width).
struct ConferenceFields {
  std::string name;  // at record offset 0, 14 bytes wide
  std::string path;  // at record offset size - 66, 33 bytes wide
};

// CNAMES.@@@: the 16-bit record size, then one record per conference. Unused record bytes
// are "#", so that a field read one byte too wide shows.
std::string ConferenceNamesFile(int record_size, const std::vector<ConferenceFields>& records) {
  std::string bytes = Word(record_size);
  for (const ConferenceFields& fields : records) {
    std::string record(static_cast<size_t>(record_size), '#');
    record.replace(0, fields.name.size(), fields.name);
    record.replace(static_cast<size_t>(record_size) - 66, fields.path.size(), fields.path);
    bytes += record;
  }
  return bytes;
}

// CNAMES.ADD: 256-byte records with the name continuation at 208 (47 bytes); "#" elsewhere.
std::string ConferenceAdditionsFile(const std::vector<std::string>& continuations) {
  std::string bytes;
  for (const std::string& continuation : continuations) {
    std::string record(256, '#');
    record.replace(208, continuation.size(), continuation);
    bytes += record;
  }
  return bytes;
}

std::string Nuls(size_t count) { return std::string(count, '\0'); }

constexpr std::string_view kNamesPath = "C:\\PCB\\CNAMES.@@@";

// CNAMES.@@@ and CNAMES.ADD as the conference stage opens them, holding `bytes`.
ByteFileReader NamesFile(std::string bytes) {
  return ByteFileReader(std::make_unique<MemoryReadableFile>(std::move(bytes)), kNamesPath,
                        ReadRole::kConferenceNames);
}
ByteFileReader AdditionsFile(std::string bytes) {
  return ByteFileReader(std::make_unique<MemoryReadableFile>(std::move(bytes)),
                        "C:\\PCB\\CNAMES.ADD", ReadRole::kConferenceAdditions);
}

constexpr int kRecordSize = 100;

TEST(ConferenceRecordsTest, FieldsEndAtTheirFirstNulOrKeepTheirWholeWidth) {
  const std::string path33 = "C:\\" + std::string(30, 'P');
  const std::string continuation47(47, 'C');
  ByteFileReader names = NamesFile(ConferenceNamesFile(
      kRecordSize, {
                       {"MAIN BOARD" + Nuls(4), "C:\\PCB\\MAIN.LST" + Nuls(18)},
                       {"ABCDEFGHIJKLMN", path33},
                       {"SUPPORT" + Nuls(7), "D:\\LISTS\\SUP.LST" + Nuls(1) + "XYZ" + Nuls(13)},
                       {std::string("AB\0XYZ", 6), Nuls(33)},
                       {"LATE" + Nuls(10), "NOCOLON" + Nuls(26)},
                       {"BEYOND" + Nuls(8), "E:\\B.LST" + Nuls(25)},
                   }));
  // Conference 4's continuation is cut by the end of the file after two bytes; conference
  // 5's record lies wholly past it.
  std::string additions = ConferenceAdditionsFile(
      {"MUST NOT SHOW" + Nuls(1), "OPQ" + Nuls(44), Nuls(47), continuation47});
  additions += std::string(208, '#') + "ZZ";
  ByteFileReader add_file = AdditionsFile(additions);
  ConferenceRecords records(names, add_file);

  struct Expected {
    int conference;
    std::string full_name;
    std::string path;
  };
  const std::vector<Expected> expected = {
      {0, "MAIN BOARD", "C:\\PCB\\MAIN.LST"},
      {1, "ABCDEFGHIJKLMNOPQ", path33},
      {2, "SUPPORT", "D:\\LISTS\\SUP.LST"},
      {3, "AB" + continuation47, ""},
      {4, "LATEZZ", "NOCOLON"},
      {5, "BEYOND", "E:\\B.LST"},
  };
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.conference);
    EXPECT_EQ(records.FullConferenceName(row.conference), row.full_name);
    EXPECT_EQ(records.DirListPath(row.conference), row.path);
  }
  EXPECT_EQ(records.ConfName(1), "ABCDEFGHIJKLMN");
}

TEST(ConferenceRecordsTest, RecordsPastTheEndOfTheFileReadAsEmptyFields) {
  ByteFileReader names = NamesFile(std::string{static_cast<char>(kRecordSize), 0});
  ByteFileReader additions = AdditionsFile("");
  ConferenceRecords records(names, additions);
  EXPECT_EQ(records.FullConferenceName(0), "");
  EXPECT_EQ(records.DirListPath(0), "");
  EXPECT_EQ(records.FullConferenceName(7), "");
  EXPECT_EQ(records.DirListPath(7), "");
}

TEST(ConferenceRecordsTest, NumOfConferencesIsTheLastRecordNumberWithItsFraction) {
  struct Case {
    size_t length;
    float expected;
  };
  const std::vector<Case> cases = {
      {2 + 4 * kRecordSize, 3.0F},       {2 + 4 * kRecordSize + kRecordSize / 2, 3.5F},
      {2 + 2 * kRecordSize + 33, 1.33F}, {2 + kRecordSize, 0.0F},
      {2 + kRecordSize / 2, -0.5F},      {2, -1.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string bytes(c.length, '\0');
    bytes[0] = static_cast<char>(kRecordSize);
    ByteFileReader names = NamesFile(bytes);
    ByteFileReader additions = AdditionsFile("");
    EXPECT_FLOAT_EQ(ConferenceRecords(names, additions).NumOfConferences(), c.expected);
  }
}

// A file of `length` NUL bytes but for a few texts at given offsets, so that a test can reach
// positions far beyond 16 MiB without holding them.
class SparseFile : public ReadableFile {
 public:
  SparseFile(uint64_t length, std::map<uint64_t, std::string> texts)
      : length_(length), texts_(std::move(texts)) {}

  size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint) override {
    if (offset >= length_) return 0;
    const size_t count = std::min<uint64_t>(out.size(), length_ - offset);
    std::fill_n(out.begin(), count, '\0');
    for (const auto& [start, text] : texts_) {
      for (size_t i = 0; i < text.size(); ++i) {
        if (start + i >= offset && start + i < offset + count) out[start + i - offset] = text[i];
      }
    }
    return count;
  }
  uint64_t Length(FailurePoint) override { return length_; }

 private:
  uint64_t length_;
  std::map<uint64_t, std::string> texts_;
};

// Past 16 MiB single precision no longer holds every whole number, so a position worked out
// in it would read the bytes next to the field.
TEST(ConferenceRecordsTest, PositionsPast16MibAreExact) {
  constexpr int64_t kSize = 65535;
  constexpr uint64_t kNameOf301 = 2 + 301 * kSize;   // 19,726,037
  constexpr uint64_t kPathOf300 = 301 * kSize - 64;  // 19,725,971
  constexpr uint64_t kAdditionOf65537 = 256 * 65537 + 208;
  static_assert(kNameOf301 > (1 << 24) && kNameOf301 % 2 == 1 && kPathOf300 % 2 == 1);
  ByteFileReader names(
      std::make_unique<SparseFile>(
          2 + 400 * kSize,
          std::map<uint64_t, std::string>{{0, Word(kSize)},
                                          {kNameOf301, std::string("NAME301\0", 8)},
                                          {kPathOf300, std::string("C:\\PATH300\0", 11)}}),
      kNamesPath, ReadRole::kConferenceNames);
  ByteFileReader additions(
      std::make_unique<SparseFile>(
          256 * 65538,
          std::map<uint64_t, std::string>{{kAdditionOf65537, std::string(" CONTINUED\0", 11)}}),
      "C:\\PCB\\CNAMES.ADD", ReadRole::kConferenceAdditions);
  ConferenceRecords records(names, additions);
  EXPECT_EQ(records.ConfName(301), "NAME301");
  EXPECT_EQ(records.DirListPath(300), "C:\\PATH300");
  EXPECT_EQ(records.FullConferenceName(65537), " CONTINUED");
}

TEST(ConferenceRecordsTest, RecordSizeZeroIsADivisionByZero) {
  for (const std::string& bytes :
       {std::string(2 + 3 * kRecordSize, '\0'), std::string(), std::string(1, '\0')}) {
    SCOPED_TRACE(bytes.size());
    ByteFileReader names = NamesFile(bytes);
    ByteFileReader additions = AdditionsFile("");
    try {
      ConferenceRecords records(names, additions);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), kDivisionByZero);
      EXPECT_EQ(failure.dos_path(), kNamesPath);
    }
  }
}

// A record size below 64 puts the main board's path before the start of the file, and one
// below 32 also conference 1's: a bad record number.
TEST(ConferenceRecordsTest, RecordSizeBelow64ReadsBeforeTheStartOfTheFile) {
  auto path_error = [](int record_size, int conference) {
    std::string bytes(2 + 4 * static_cast<size_t>(record_size), 'x');
    bytes[0] = static_cast<char>(record_size);
    bytes[1] = 0;
    ByteFileReader names = NamesFile(bytes);
    ByteFileReader additions = AdditionsFile("");
    ConferenceRecords records(names, additions);
    try {
      records.DirListPath(conference);
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.dos_path(), kNamesPath);
      return failure.error_number();
    }
    return 0;
  };
  EXPECT_EQ(path_error(63, 0), kBadRecordNumber);
  EXPECT_EQ(path_error(64, 0), 0);
  EXPECT_EQ(path_error(40, 1), 0);
  EXPECT_EQ(path_error(31, 1), kBadRecordNumber);
}

TEST(ConferenceLineTest, ColumnsOfNumberPathAndName) {
  const std::string path33 = "C:\\" + std::string(30, 'P');
  const std::string name61 = std::string(14, 'N') + std::string(47, 'C');
  struct Case {
    int conference;
    std::string path;
    std::string name;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, "", "", " 0" + std::string(47, ' ')},
      {7, "C:\\A.LST", "X", " 7" + std::string(7, ' ') + "C:\\A.LST" + std::string(32, ' ') + "X"},
      {12, "C:\\PCB\\CONF12.LST", "UTILITIES",
       " 12" + std::string(6, ' ') + "C:\\PCB\\CONF12.LST" + std::string(23, ' ') + "UTILITIES"},
      {123, "D:\\L", "Name Kept  As Read",
       " 123" + std::string(5, ' ') + "D:\\L" + std::string(36, ' ') + "Name Kept  As Read"},
      {5, path33, name61, " 5" + std::string(7, ' ') + path33 + std::string(7, ' ') + name61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conference);
    const std::string line = ConferenceLine(c.conference, c.path, c.name);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(line.substr(49), c.name);
  }
}

// The conference stage's list: the main board first whatever its path holds, then every
// listed conference whose path holds a ":", as often as it is listed.
TEST(ConferenceListTest, WritesTheMainBoardAndConferencesWithADrivePath) {
  MemoryFileSystem fs;
  fs.Add("C:\\PCB\\CNAMES.@@@",
         ConferenceNamesFile(kRecordSize, {
                                              {"MAIN" + Nuls(10), Nuls(33)},
                                              {"ONE" + Nuls(11), "C:\\ONE.LST" + Nuls(23)},
                                              {"TWO" + Nuls(11), "NOCOLON" + Nuls(26)},
                                              {"THREE" + Nuls(9), Nuls(33)},
                                          }));
  fs.Add("C:\\PCB\\CNAMES.ADD", ConferenceAdditionsFile({Nuls(47), "-X" + Nuls(45)}));
  test_status::RecordedStatus status;
  {
    ConferenceList list(fs, "C:\\PCB\\CNAMES", true);
    EXPECT_FLOAT_EQ(list.NumOfConferences(), 3.0F);
    for (int conference : {1, 2, 3, 1}) list.ListConference(conference, status);
  }
  const std::string one =
      " 1" + std::string(7, ' ') + "C:\\ONE.LST" + std::string(30, ' ') + "ONE-X\r\n";
  const std::string lines = " 0" + std::string(47, ' ') + "MAIN\r\n" + one + one;
  EXPECT_EQ(fs.Bytes("dirlist.$$$"), lines);
  EXPECT_EQ(status.screens,
            (std::vector<std::string>{"conference number 1", "conference number 2",
                                      "conference number 3", "conference number 1"}));

  // The same lines handed over in memory, with no work file.
  fs.Add("dirlist.$$$", "");
  MemorySink in_memory;
  {
    TextLineWriter writer(in_memory);
    ConferenceList list(fs, "C:\\PCB\\CNAMES", true, writer);
    for (int conference : {1, 2, 3, 1}) list.ListConference(conference, status);
    list.Close();
  }
  EXPECT_EQ(in_memory.bytes(), lines);
  EXPECT_EQ(fs.Bytes("dirlist.$$$"), "");
}

// The selection walked by the conference stage: ALL stands for 1 to NumOfConferences and is
// set in the table; a list is walked row by row, numbers beyond NumOfConferences left out.
TEST(ConferenceListTest, ListsTheSelectionInItsOrder) {
  struct Case {
    const char* name;
    bool select_all;
    std::vector<ConferenceRange> rows;
    std::vector<std::string> screens;
  };
  const auto number = [](int n) { return "conference number " + std::to_string(n); };
  const std::vector<Case> cases = {
      {"ALL", true, {}, {number(1), number(2), number(3)}},
      {"a list",
       false,
       {{3, 3}, {1, 2}, {2, 9}},
       {number(3), number(1), number(2), number(2), number(3)}},
      {"nothing in range", false, {{4, 9}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.Add("C:\\PCB\\CNAMES.@@@",
           ConferenceNamesFile(
               kRecordSize,
               {{"MAIN", "C:\\M"}, {"ONE", "C:\\1"}, {"TWO", "C:\\2"}, {"THREE", "C:\\3"}}));
    fs.Add("C:\\PCB\\CNAMES.ADD", "");
    RangeTable ranges;
    for (const ConferenceRange& row : c.rows) {
      ++ranges.RangeCount;
      ranges.rows[static_cast<size_t>(ranges.RangeCount)] = row;
    }
    test_status::RecordedStatus status;
    ConferenceList list(fs, "C:\\PCB\\CNAMES", false);
    EXPECT_EQ(list.ListSelection(ranges, c.select_all, status),
              static_cast<int64_t>(c.screens.size()));
    EXPECT_EQ(status.screens, c.screens);
    if (c.select_all) {
      EXPECT_EQ(ranges.RangeCount, 1);
      EXPECT_FLOAT_EQ(ranges.rows[1].To, 3.0F);
    }
  }
}

// The list is created before the record size is read, so a bad size leaves it empty.
TEST(ConferenceListTest, ABadRecordSizeLeavesAnEmptyList) {
  struct Case {
    int record_size;
    int error_number;
  };
  for (const Case& c : {Case{0, kDivisionByZero}, Case{63, kBadRecordNumber}}) {
    SCOPED_TRACE(c.record_size);
    MemoryFileSystem fs;
    fs.Add("C:\\PCB\\CNAMES.@@@", Word(c.record_size) + std::string(4 * 63, 'x'));
    fs.Add("C:\\PCB\\CNAMES.ADD", "");
    try {
      ConferenceList list(fs, "C:\\PCB\\CNAMES", true);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), c.error_number);
    }
    EXPECT_TRUE(fs.Exists("dirlist.$$$"));
    EXPECT_EQ(fs.Bytes("dirlist.$$$"), "");
  }
}

TEST(ConferenceListTest, MissingConferenceFilesCreateNothing) {
  for (const char* present : {"C:\\PCB\\CNAMES.@@@", "C:\\PCB\\CNAMES.ADD"}) {
    SCOPED_TRACE(present);
    MemoryFileSystem fs;
    fs.Add(present, ConferenceNamesFile(kRecordSize, {{"MAIN", "C:\\M"}}));
    try {
      ConferenceList list(fs, "C:\\PCB\\CNAMES", true);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), kFileNotFound);
    }
    EXPECT_FALSE(fs.Exists("dirlist.$$$"));
    EXPECT_EQ(fs.Names(), std::vector<std::string>{present});
  }
}

}  // namespace
}  // namespace listora
