/*
 * Checks the table's parts one by one: cutting a record into an entry, telling known paths from
 * new ones, the limit of 2500 rows, and the text form written and parsed back. Expected lines are
 * built from counted blanks, so a field that moves by one column fails the comparison.
 */
#include "pcboard/directory_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcboard/directory_list_record_for_test.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

using test_files::DirListRecord;

std::string Blanks(size_t count) { return std::string(count, ' '); }

TEST(EntryFromRecordTest, FieldsAreTrimmedOfBlanksOnlyAndUpperCased) {
  struct Case {
    std::string path_field;
    std::string description_field;
    std::string path;
    std::string description;
  };
  // 13 characters and 17 NULs make the full 30 bytes, so DirListRecord adds no blanks and the NULs
  // reach the entry.
  const std::string nul_padded = std::string("C:\\FILES\\DIR1") + std::string(17, '\0');
  // Tabs and NULs are not blanks and stay, a byte above 127 is not changed by upper-casing, and
  // the last case fills both fields to their last byte.
  const std::vector<Case> cases = {
      {"  c:\\files\\dir1", "  Utilities and tools ", "C:\\FILES\\DIR1", "UTILITIES AND TOOLS"},
      {nul_padded, "", nul_padded, ""},
      {"\tc:\\tab\t", "x\xE4y", "\tC:\\TAB\t", "X\xE4Y"},
      {"", "ORPHAN DESCRIPTION", "", "ORPHAN DESCRIPTION"},
      {std::string(30, 'p'), std::string(35, 'd'), std::string(30, 'P'), std::string(35, 'D')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_field);
    const DirectoryEntry entry =
        EntryFromRecord(DirListRecord(c.path_field, c.description_field), "Main Board ");
    EXPECT_EQ(entry.Path, c.path);
    EXPECT_EQ(entry.Description, c.description);
    // The trailing blank stays: the conference name is neither trimmed nor upper-cased here.
    EXPECT_EQ(entry.ConferenceName, "Main Board ");
  }
  // As entries the two paths differ; it is the table that treats them as one directory.
  EXPECT_NE(EntryFromRecord(DirListRecord(nul_padded, ""), "").Path,
            EntryFromRecord(DirListRecord("C:\\FILES\\DIR1", ""), "").Path);
}

TEST(DirectoryTableTest, KeepsEachPathOnceWithItsFirstDescriptionAndConference) {
  DirectoryTable table;
  table.Add({"C:\\FILES\\DIR1", "FIRST", "Conf A"});
  table.Add({"", "EMPTY PATH", "Conf A"});
  table.Add({"C:\\FILES\\DIR2", "SECOND", "Conf A"});
  table.Add({"C:\\FILES\\DIR1", "LATER", "Conf B"});
  table.Add({"C:\\FILES\\DIR3", "THIRD", "Conf B"});

  // Five calls leave three rows: the empty path and the repeated DIR1 add none.
  ASSERT_EQ(table.EntryCount(), 3U);
  const std::vector<DirectoryEntry>& rows = table.rows();
  EXPECT_EQ(rows[0].Path, "C:\\FILES\\DIR1");
  EXPECT_EQ(rows[0].Description, "FIRST");
  EXPECT_EQ(rows[0].ConferenceName, "Conf A");
  EXPECT_EQ(rows[1].Path, "C:\\FILES\\DIR2");
  EXPECT_EQ(rows[2].Path, "C:\\FILES\\DIR3");
  EXPECT_EQ(rows[2].ConferenceName, "Conf B");
}

// A path is known in the form the directory list carries it: padded with NULs or blanks, or
// ended by a Ctrl-Z, it is one directory, and its first row stays as it came. Bytes inside it
// and before it keep their places. A path of such bytes alone is no empty path: it takes a
// row, once.
TEST(DirectoryTableTest, KnowsAPathAsTheDirectoryListCarriesIt) {
  using namespace std::string_literals;
  DirectoryTable table;
  table.Add({"C:\\FILES\\A.TXT\0\0"s, "NUL PADDED", "Conf A"});
  table.Add({"C:\\FILES\\A.TXT", "BLANK PADDED", "Conf B"});
  table.Add({"C:\\FILES\\A.TXT\x1a", "CTRL-Z", "Conf B"});
  table.Add({"C:\\FILES\\A.TXT\r\n", "LINE END", "Conf B"});
  table.Add({"C:\\FILES\\A\0TXT"s, "INNER NUL", "Conf B"});
  table.Add({"\0C:\\FILES\\A.TXT"s, "LEADING NUL", "Conf B"});
  table.Add({"\0\0\x1a"s, "NULS", "Conf B"});
  table.Add({"\0"s, "NUL", "Conf B"});

  const std::vector<DirectoryEntry>& rows = table.rows();
  // Eight calls, four rows: the plain, Ctrl-Z and line-end forms fall to the first row, and the
  // single NUL is the same as the NULs with Ctrl-Z before it.
  ASSERT_EQ(table.EntryCount(), 4U);
  EXPECT_EQ(rows[0].Path, "C:\\FILES\\A.TXT\0\0"s);
  EXPECT_EQ(rows[0].Description, "NUL PADDED");
  EXPECT_EQ(rows[1].Description, "INNER NUL");
  EXPECT_EQ(rows[2].Description, "LEADING NUL");
  EXPECT_EQ(rows[3].Description, "NULS");
}

// With all 2500 rows in use a known path still passes; only a new one does not fit.
TEST(DirectoryTableTest, FullTableRefusesOnlyANewPath) {
  DirectoryTable table;
  for (int row = 1; row <= 2500; ++row) table.Add({"C:\\D" + std::to_string(row), "", ""});
  ASSERT_EQ(table.EntryCount(), 2500U);

  EXPECT_TRUE(table.Add({"C:\\D1", "AGAIN", ""}));
  EXPECT_TRUE(table.Add({"C:\\D2500", "AGAIN", ""}));
  // An empty path is passed over before the row count is looked at, so it does not fail here.
  EXPECT_TRUE(table.Add({"", "EMPTY PATH", ""}));
  EXPECT_FALSE(table.Add({"C:\\D2501", "", ""}));
  EXPECT_EQ(table.EntryCount(), 2500U);
  EXPECT_EQ(table.rows().back().Path, "C:\\D2500");
  // The repeated D1 did not overwrite the first row's description.
  EXPECT_EQ(table.rows().front().Description, "");
}

TEST(WriteDirectoryListTest, PathDescriptionAndConferenceInTheirColumnsThenTheClosingLine) {
  DirectoryTable table;
  // 3 + 27 characters give a path as wide as its record field; 9 blanks then lead to column 40.
  const std::string path30 = "C:\\" + std::string(27, 'P');
  table.Add({path30, "UTILITIES", "MAIN BOARD"});
  table.Add({"C:\\D", "", "Support Conf"});
  table.Add({"C:\\E", std::string(35, 'D'), ""});
  MemorySink sink;
  {
    // The writer's block ends before the bytes are looked at.
    TextLineWriter out(sink);
    WriteDirectoryList(table, out);
  }
  // Empty fields still hold their columns: the second line has 35 + 40 blanks between path and
  // conference, and the third ends in blanks up to column 79.
  EXPECT_EQ(sink.bytes(), path30 + Blanks(9) + "UTILITIES" + Blanks(31) + "MAIN BOARD\r\n" +
                              "C:\\D" + Blanks(35) + Blanks(40) + "Support Conf\r\n" + "C:\\E" +
                              Blanks(35) + std::string(35, 'D') + Blanks(5) + "\r\n" + Blanks(79) +
                              "\r\n");
}

TEST(WriteDirectoryListTest, AnEmptyTableGivesTheClosingLineAlone) {
  MemorySink sink;
  {
    TextLineWriter out(sink);
    WriteDirectoryList(DirectoryTable(), out);
  }
  EXPECT_EQ(sink.bytes(), Blanks(79) + "\r\n");
}

// The conversion stage reads columns 1 to 39, 40 to 78 and 80 on, trimmed and upper-cased.
TEST(ParseDirectoryListLineTest, ReadsTheThreeColumnsBack) {
  struct Case {
    std::string line;
    DirectoryEntry entry;
  };
  // In the last case the X stands in column 79, between the description and the conference, and
  // belongs to no field. Lines too short to reach a field give empty text for it.
  const std::vector<Case> cases = {
      {"c:\\files\\dir1" + Blanks(26) + "Utilities" + Blanks(31) + "Main Board",
       {"C:\\FILES\\DIR1", "UTILITIES", "MAIN BOARD"}},
      {Blanks(79), {"", "", ""}},
      {"", {"", "", ""}},
      {std::string(39, 'p') + std::string(39, 'd') + "X" + " conf ",
       {std::string(39, 'P'), std::string(39, 'D'), "CONF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DirectoryEntry entry = ParseDirectoryListLine(c.line);
    EXPECT_EQ(entry.Path, c.entry.Path);
    EXPECT_EQ(entry.Description, c.entry.Description);
    EXPECT_EQ(entry.ConferenceName, c.entry.ConferenceName);
  }
}

}  // namespace
}  // namespace listora
