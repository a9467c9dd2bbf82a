#include "pcboard/file_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/failure.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/file_index_file_for_test.h"
#include "pcboard/file_index_literal_search_for_test.h"

namespace listora {
namespace {

using test_files::IndexFile;
using test_files::IndexWord;
using test_files::LiteralAnswer;
using test_files::LiteralIndexKey;
using test_files::LiteralLookup;
using test_files::MemoryFileSystem;

constexpr std::string_view kIndexPath = "C:\\PCB\\DLPATH.IDX";

std::string_view Find(const FileIndex& index, std::string_view name_field) {
  return index.LookupFileLocation(IndexProbe(name_field)).directory;
}

// The program's look-up of a name field in `index`, or that it failed with error 5.
LiteralAnswer ProgramLookup(const FileIndex& index, std::string_view name_field) {
  try {
    const FileLocation found = index.LookupFileLocation(IndexProbe(name_field));
    return {std::string(found.directory), false, found.path_number};
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kInvalidArgument);
    return {"", true};
  }
}

// A letter table for ranges of two records each: entry k is 2k, so A covers records 2 and 3,
// Y records 50 and 51, Z records 52 up to NameCount less one.
IndexHeader TwoPerLetter(int name_count) {
  IndexHeader header;
  header.NameCount = name_count;
  for (int k = 1; k <= 26; ++k) header.LetterTable[static_cast<size_t>(k)] = 2 * k;
  header.LetterTable[27] = 99;
  return header;
}

// The probe holds the search form of a name field exactly when that has 11 bytes; the literal
// key of the tests' own search agrees with the cases, whatever their length.
TEST(IndexKeyTest, KeysAndTheirRanges) {
  struct Case {
    std::string name_field;
    std::string key;
    int64_t first;
    int64_t count;
  };
  const std::vector<Case> cases = {
      {"readme.txt  ", "README  TXT", 36, 2}, {"ReadMe.Txt", "README  TXT", 36, 2},
      {"ABC.ZI", "ABC     ZI", 2, 2},         {"NODOT", "NODOT", 28, 2},
      {"ABCDEFGHI.TX", "ABCDEFGHITX", 2, 2},  {"A.B.C", "A       B.C", 2, 2},
      {"ABCDEFGH.", "ABCDEFGH", 2, 2},        {"yes.txt", "YES     TXT", 50, 2},
      {"zip.z", "ZIP     Z", 52, 8},          {"1FILE.ZIP", "1FILE   ZIP", 0, 2},
      {"_FILE.ZIP", "_FILE   ZIP", 0, 2},     {"@X.ZIP", "@X      ZIP", 0, 2},
      {"[X.ZIP", "[X      ZIP", 0, 2},        {"\tTAB.ZIP", "\tTAB    ZIP", 0, 2},
  };
  const IndexHeader header = TwoPerLetter(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_field);
    EXPECT_EQ(LiteralIndexKey(c.name_field), c.key);
    const IndexProbe probe(c.name_field);
    EXPECT_EQ(probe.has_key, c.key.size() == 11);
    if (probe.has_key) {
      EXPECT_EQ(std::string(probe.key.data(), 11), c.key);
    }
    const RecordRange range = RangeForKey(c.key, header);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.count, c.count);
  }
}

TEST(IndexHeaderTest, NumbersAreFirstPlus256TimesSecondAndMissingBytesAreZero) {
  std::string bytes = IndexWord(0x0102);
  for (int k = 1; k <= 27; ++k) bytes += IndexWord(1000 + k);
  const IndexHeader header = ParseIndexHeader(bytes);
  EXPECT_EQ(header.NameCount, 258);
  EXPECT_EQ(header.LetterTable[1], 1001);
  EXPECT_EQ(header.LetterTable[27], 1027);
  EXPECT_EQ(header.LetterTable[28], 0);

  const IndexHeader short_header = ParseIndexHeader(bytes.substr(0, 11));
  EXPECT_EQ(short_header.NameCount, 258);
  EXPECT_EQ(short_header.LetterTable[4], 1004);
  EXPECT_EQ(short_header.LetterTable[5], 1005 % 256);
  EXPECT_EQ(short_header.LetterTable[6], 0);
  EXPECT_EQ(ParseIndexHeader("").NameCount, 0);
}

TEST(IndexHeaderTest, LoadsFromTheIndexFileAndAMissingIndexIsNotFound) {
  MemoryFileSystem fs;
  fs.Add("C:\\PCB\\DLPATH.IDX", IndexWord(7) + IndexWord(3));
  const IndexHeader header = LoadIndexHeader(fs, "c:\\pcb\\dlpath.idx");
  EXPECT_EQ(header.NameCount, 7);
  EXPECT_EQ(header.LetterTable[1], 3);
  try {
    LoadIndexHeader(fs, "C:\\PCB\\MISSING.IDX");
    ADD_FAILURE() << "a missing index was opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kFileNotFound);
  }
  EXPECT_FALSE(fs.Exists("C:\\PCB\\MISSING.IDX"));
}

// Names grouped by first byte: two before A, A, R, Z and one stored after the Z names.
std::string GroupedIndex() {
  std::vector<std::string> paths(259);
  for (size_t n = 0; n < paths.size(); ++n) paths[n] = "C:\\P" + std::to_string(n) + "\\";
  paths[0] = "C:\\DIGITS\\";
  paths[1] = "C:\\UNDER\\";
  paths[2] = "C:\\ALPHA\\FIRST\\";
  paths[3] = "C:\\ALPHA\\SECOND\\";
  paths[4] = "C:\\LOWER\\";
  paths[5] = "C:\\FILES\\";
  paths[6] = "   C:\\PADDED\\   ";
  paths[7] = std::string("D:\\A:B\\C\0TAIL", 13);
  paths[18] = "C:\\SIXTEEN\\";  // where the first + 16 x second form of 0x0102 would go
  paths[258] = "C:\\BIG\\";
  std::map<int, int> letters = {{1, 2}};
  for (int k = 2; k <= 18; ++k) letters[k] = 4;
  for (int k = 19; k <= 26; ++k) letters[k] = 6;
  return IndexFile(10, letters,
                   {
                       {"1STFILE ZIP", 0, 0},
                       {"_UNDER  ZIP", 1, 0},
                       {"ALPHA   ZIP", 2, 0},
                       {"ALPHA   ZIP", 3, 0},
                       {"README  TXT", 0x02, 0x01},
                       {"readme  doc", 4, 0},
                       {"ZETA    ZIP", 5, 0},
                       {"ZULU    ZIP", 6, 0},
                       {"ZCOLON  ZIP", 7, 0},
                       {"_LATE   ZIP", 1, 0},
                   },
                   paths);
}

// Records B and beyond reach far past NameCount and past the end of the file: the bytes of
// the first path record read as a name record there.
std::string RangesPastTheEnd() {
  const std::string bogus_record = std::string("BOGUS   ZIP") + '\x03';
  std::map<int, int> letters = {{1, 0}, {2, 0}};
  for (int k = 3; k <= 26; ++k) letters[k] = 50;
  return IndexFile(3, letters,
                   {
                       {"BETA    ZIP", 1, 0},
                       {"BRAVO   ZIP", 4, 0},
                       {"BYTE    ZIP", 200, 0},
                   },
                   {bogus_record, "C:\\BETA\\", "C:\\BRAVO\\", "C:\\FROM\\PATHS\\", "C:\\TAIL"},
                   128 + 3 * 13 + 4 * 64 + 7);
}

const std::vector<std::string>& Probes() {
  static const std::vector<std::string> probes = {
      "1stfile.zip ", "_under.zip",  "ALPHA.ZIP", "alpha.zip   ", "readme.txt  ", "README.TXT",
      "readme.doc",   "ZETA.ZIP",    "zulu.zip",  "ZCOLON.ZIP",   "_LATE.ZIP",    "ALPHA.ZI",
      "ALPHA",        "MISSING.ZIP", "BETA.ZIP",  "BRAVO.ZIP",    "BYTE.ZIP",     "BOGUS.ZIP",
      "BLANK.ZIP",    "CHARLIE.ZIP", "ZERO.ZIP",  "9.ZIP",
  };
  return probes;
}

TEST(LookupFileLocationTest, AgreesWithTheLiteralSearchOnSmallIndexes) {
  const std::vector<std::string> indexes = {GroupedIndex(), RangesPastTheEnd(), "", "\x05"};
  for (size_t i = 0; i < indexes.size(); ++i) {
    for (const std::string& probe : Probes()) {
      SCOPED_TRACE("index " + std::to_string(i) + ", name " + probe);
      const FileIndex index(ParseIndexHeader(indexes[i]), indexes[i], std::string(kIndexPath));
      EXPECT_EQ(ProgramLookup(index, probe), LiteralLookup(indexes[i], probe));
    }
  }
}

TEST(LookupFileLocationTest, FirstMatchInTheRangeAndPathNumberFirstPlus256TimesSecond) {
  const std::string file = GroupedIndex();
  const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
  EXPECT_EQ(Find(index, "readme.txt  "), "C:\\BIG\\");
  EXPECT_EQ(Find(index, "ALPHA.ZIP"), "C:\\ALPHA\\FIRST\\");
  EXPECT_EQ(Find(index, "1STFILE.ZIP"), "C:\\DIGITS\\");
  EXPECT_EQ(Find(index, "_UNDER.ZIP"), "C:\\UNDER\\");
  EXPECT_EQ(Find(index, "ZETA.ZIP"), "C:\\FILES\\");
  EXPECT_EQ(Find(index, "ZULU.ZIP"), "C:\\PADDED\\");
  EXPECT_EQ(Find(index, "ZCOLON.ZIP"), "D:\\A:B\\C");
  // Stored after the Z names, so outside the range searched for "_".
  EXPECT_EQ(Find(index, "_LATE.ZIP"), "");
  // Stored in lower case, so no key equals it.
  EXPECT_EQ(Find(index, "readme.doc"), "");
  EXPECT_EQ(Find(index, "ALPHA.ZI"), "");
}

TEST(LookupFileLocationTest, RangesAndPathsPastNameCountAndPastTheEndOfTheFile) {
  const std::string file = RangesPastTheEnd();
  const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
  EXPECT_EQ(Find(index, "BETA.ZIP"), "C:\\BETA\\");
  EXPECT_EQ(Find(index, "BOGUS.ZIP"), "C:\\FROM\\PATHS\\");
  EXPECT_EQ(Find(index, "BRAVO.ZIP"), "C:\\TAIL");
  EXPECT_EQ(Find(index, "BYTE.ZIP"), "");
  EXPECT_EQ(Find(index, "ZERO.ZIP"), "");
}

// A range whose count is 0 or less holds no record, even when the name lies in its span.
TEST(LookupFileLocationTest, ARangeOfNoRecordsFindsNothing) {
  const std::string file = IndexFile(
      3, {{1, 0}, {2, 0}, {3, 2}, {4, 1}, {26, 3}},
      {{"BETA    ZIP", 0, 0}, {"CAT     ZIP", 0, 0}, {"CAT     ZIP", 0, 0}}, {"C:\\FOUND\\"});
  const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
  EXPECT_EQ(Find(index, "BETA.ZIP"), "C:\\FOUND\\");
  EXPECT_EQ(Find(index, "CAT.ZIP"), "");
  EXPECT_EQ(LiteralLookup(file, "CAT.ZIP"), LiteralAnswer{});
}

TEST(LookupFileLocationTest, APathRecordWithoutNulIsAnInvalidArgument) {
  const std::string file =
      IndexFile(1, {{1, 0}, {2, 1}, {26, 1}}, {{"ALPHA   ZIP", 0, 0}}, {std::string(64, 'X'), ""});
  const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
  try {
    Find(index, "ALPHA.ZIP");
    ADD_FAILURE() << "a path without end was returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kInvalidArgument);
    EXPECT_EQ(failure.dos_path(), kIndexPath);
  }
  EXPECT_TRUE(LiteralLookup(file, "ALPHA.ZIP").path_without_nul);
}

// Name fields of every shape that a key can come from, and many that none can: bases of 1 to 12
// bytes, a dot at every place or none, extensions of 0 to 4 bytes, small letters, blanks before,
// inside and after, and fields of 11 to 13 bytes. An index holding the key of each, and names
// that are keys cut short and padded, answers every field as the literal search does.
TEST(LookupFileLocationTest, AnswersNameFieldsOfEveryShape) {
  std::vector<std::string> fields;
  const std::string letters = "AbcDefGhiJklM";
  for (size_t base = 1; base <= 12; ++base) {
    for (int extension = -1; extension <= 4; ++extension) {
      std::string name = letters.substr(0, base);
      if (extension >= 0) name += "." + std::string("zIp!").substr(0, size_t(extension));
      for (size_t lead = 0; lead <= 1; ++lead) {
        for (size_t width = 11; width <= 13; ++width) {
          std::string field = std::string(lead, ' ') + name;
          if (field.size() < width) field.append(width - field.size(), ' ');
          fields.push_back(field);
        }
      }
    }
  }
  fields.insert(fields.end(),
                {"A B.ZIP     ", "AB.Z P      ", "A.B.C       ", "ABCDEFGHI.J.", "ABCDEFGH.  I",
                 std::string("A\0C.ZIP     ", 12), ".ZIP        ", "ABCDEFGHIJ. ", "abcdefghijk ",
                 "ABCDEFGHIJKL", "a~{|}.zip   ", "A`@[.zip    "});
  std::vector<std::string> keys;
  for (const std::string& field : fields) {
    const std::string key = LiteralIndexKey(field);
    if (key.size() == 11) keys.push_back(key);
    // Stored names that no field's key can equal, for a look-up that takes too few bytes.
    if (key.size() == 10) keys.push_back(key + " ");
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<test_files::IndexNameRecord> records;
  std::vector<std::string> paths;
  for (size_t n = 0; n < keys.size(); ++n) {
    records.push_back({keys[n], static_cast<int>(n), 0});
    paths.push_back("C:\\P" + std::to_string(n) + "\\");
  }
  // Every key begins with "A": all of them in the range of A.
  std::map<int, int> letter_table;
  for (int k = 2; k <= 26; ++k) letter_table[k] = static_cast<int>(keys.size());
  const int count = static_cast<int>(keys.size());
  const std::string file = IndexFile(count, letter_table, records, paths);
  const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
  EXPECT_GE(count, 15);
  for (const std::string& field : fields) {
    SCOPED_TRACE("\"" + field + "\"");
    EXPECT_EQ(ProgramLookup(index, field), LiteralLookup(file, field));
  }
}

// A prefetch only starts a memory read: whatever was prefetched before, every look-up answers
// as the literal search does.
TEST(LookupFileLocationTest, APrefetchChangesNoAnswer) {
  const std::string no_end =
      IndexFile(1, {{1, 0}, {2, 1}, {26, 1}}, {{"ALPHA   ZIP", 0, 0}}, {std::string(64, 'X'), ""});
  std::vector<std::string> fields = Probes();
  for (const std::string extra : {"ALPHA.ZIP  X", "ALPHA.ZIP   ", "ALPHA.ZIP    ", "", "R"}) {
    fields.push_back(extra);
  }
  for (const std::string& file : {GroupedIndex(), RangesPastTheEnd(), no_end}) {
    const FileIndex index(ParseIndexHeader(file), file, std::string(kIndexPath));
    for (const std::string& prefetched : fields) {
      for (const std::string& asked : fields) {
        SCOPED_TRACE("prefetched \"" + prefetched + "\", asked \"" + asked + "\"");
        index.Prefetch(IndexProbe(prefetched));
        index.PrefetchPath(IndexProbe(prefetched));
        EXPECT_EQ(ProgramLookup(index, asked), LiteralLookup(file, asked));
      }
    }
  }
}

// The locator reads the index file once, on the first look-up, and answers as the literal
// search of the whole file does.
TEST(IndexFileLocatorTest, ReadsTheIndexOnceAndAnswersLikeTheLiteralSearch) {
  for (const std::string& file : {GroupedIndex(), RangesPastTheEnd()}) {
    MemoryFileSystem fs;
    fs.Add("C:\\PCB\\DLPATH.IDX", file);
    IndexFileLocator locator(fs, "C:\\PCB\\DLPATH.IDX", ParseIndexHeader(file));
    EXPECT_EQ(fs.ReadOpens("C:\\PCB\\DLPATH.IDX"), 0);
    for (const std::string& probe : Probes()) {
      SCOPED_TRACE(probe);
      EXPECT_EQ(locator.LookupFileLocation(IndexProbe(probe)).directory,
                LiteralLookup(file, probe).location);
    }
    EXPECT_EQ(fs.ReadOpens("C:\\PCB\\DLPATH.IDX"), 1);
  }
}

}  // namespace
}  // namespace listora
