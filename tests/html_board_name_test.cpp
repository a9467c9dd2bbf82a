// The board name in the headings of the directory pages and of the index page: its blank
// counts, worked out on the name as read and not on its escaped form, and the error 5 stop
// when a name is too long for a heading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

// A board name of `length` characters that starts with "A&B<C>", and its escaped form.
std::string NameOfLength(size_t length) { return "A&B<C>" + std::string(length - 6, 'x'); }
std::string EscapedNameOfLength(size_t length) {
  return "A&amp;B&lt;C&gt;" + std::string(length - 6, 'x');
}

// The sample board in NO mode with `bbs_name` and the debug log on.
Board BoardNamed(const std::string& bbs_name) {
  Board board = HtmlBoard();
  board.bbs_name = bbs_name;
  board.config.debug_switch = "DEBUG ON";
  return board;
}

std::vector<std::string> WebFolderFiles(const TempFolder& folder) {
  std::vector<std::string> files;
  for (const std::string& file : folder.Files()) {
    if (file.starts_with("drive_c/web/")) files.push_back(file.substr(12));
  }
  return files;
}

struct HeadingCase {
  std::string bbs_name;
  std::string page_name_line;  // line 7 of every page
  size_t title_blanks;         // blanks before the name in line 7 of the index page
  std::string escaped_name;
};

// Test names show the length of the board name, not the bytes of the case.
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.bbs_name.size() << " characters"; }

class BoardNameHeadingTest : public testing::TestWithParam<HeadingCase> {};

TEST_P(BoardNameHeadingTest, CentresTheNameOnPagesAndIndex) {
  const HeadingCase& heading = GetParam();
  TempFolder folder;
  WriteHtmlBoard(folder, BoardNamed(heading.bbs_name));

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0);
  for (const char* page : {"DERIR1.HTM", "DERIR6.HTM"}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> lines =
        CrLfLines(folder.Get("drive_c/web/" + std::string(page)).value_or(""));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], heading.page_name_line);
  }
  std::vector<std::string> index = CrLfLines(folder.Get("drive_c/web/dovora.htm").value_or(""));
  const std::vector<std::string> head = IndexHead(heading.title_blanks, heading.escaped_name);
  ASSERT_GE(index.size(), head.size());
  index.resize(head.size());
  EXPECT_EQ(index, head);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, BoardNameHeadingTest,
    testing::Values(
        // A = 38, B raised from 0 to 1; S = 29.5, rounded to 30.
        HeadingCase{"", "=" + Blanks(77) + "=", 30, ""},
        // A = 8.5, rounded to 8, B = 1; S = 0.
        HeadingCase{NameOfLength(59), "=" + Blanks(8) + EscapedNameOfLength(59) + Blanks(9) + "=",
                    0, EscapedNameOfLength(59)},
        // A = 8, B raised from 0 to 1; S = -0.5, rounded to 0.
        HeadingCase{NameOfLength(60), "=" + Blanks(8) + EscapedNameOfLength(60) + Blanks(9) + "=",
                    0, EscapedNameOfLength(60)}),
    [](const testing::TestParamInfo<HeadingCase>& param_info) {
      return std::to_string(param_info.param.bbs_name.size()) + "Characters";
    });

struct LongIndexTitleCase {
  size_t length;
  std::string page_name_line;
};

void PrintTo(const LongIndexTitleCase& c, std::ostream* os) { *os << c.length << " characters"; }

class LongIndexTitleTest : public testing::TestWithParam<LongIndexTitleCase> {};

// 61 characters and more make the index title's blank count negative: error 5 while line 7
// is being built, after every page is written and before the closing log copies and the
// removal of the work files. The index page given up is never put in place.
TEST_P(LongIndexTitleTest, StopsWithErrorFiveAndLeavesNoIndexPage) {
  const LongIndexTitleCase& title = GetParam();
  TempFolder folder;
  WriteHtmlBoard(folder, BoardNamed(NameOfLength(title.length)));

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 5)) << run.out;
  EXPECT_EQ(WebFolderFiles(folder),
            (std::vector<std::string>{"DERIR1.HTM", "DERIR2.HTM", "DERIR5.HTM", "DERIR6.HTM"}));
  const std::vector<std::string> page =
      CrLfLines(folder.Get("drive_c/web/DERIR6.HTM").value_or(""));
  ASSERT_GE(page.size(), 7u);
  EXPECT_EQ(page[6], title.page_name_line);
  EXPECT_TRUE(folder.Exists("dirlist.$$$"));
  EXPECT_TRUE(folder.Exists("contents.$$$"));
  const std::string log = folder.Get("debug.htm").value_or("");
  const std::string last_page_line = "C:\\PCB\\TXT\\DIR5.TXT - C:\\WEB\\DERIR6.HTM\r\n";
  EXPECT_TRUE(log.ends_with(last_page_line)) << log;
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongIndexTitleTest,
                         testing::Values(
                             // A = 7.5, rounded to 8, B raised from -1 to 1: an 80-character line.
                             LongIndexTitleCase{
                                 61, "=" + Blanks(8) + EscapedNameOfLength(61) + Blanks(9) + "="},
                             // A = -0.5, rounded to 0, B raised from -1 to 1.
                             LongIndexTitleCase{77, "=" + EscapedNameOfLength(77) + " ="}),
                         [](const testing::TestParamInfo<LongIndexTitleCase>& param_info) {
                           return std::to_string(param_info.param.length) + "Characters";
                         });

// 78 characters make the page name line's blank count negative: error 5 while line 7 of the
// first page is being built, after its "contents.$$$" line. The page given up is never put
// in place, and the old index page is gone as in every conversion stage.
TEST(BoardNameTest, NameOfSeventyEightCharactersStopsAtTheFirstPageAndLeavesNoPage) {
  TempFolder folder;
  WriteHtmlBoard(folder, BoardNamed(NameOfLength(78)));
  folder.Put("drive_c/web/dovora.htm", "old index\r\n");

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(IsErrorReport(run.out, 5)) << run.out;
  EXPECT_EQ(WebFolderFiles(folder), std::vector<std::string>{});
  EXPECT_EQ(folder.Get("contents.$$$"),
            CrLf({PadTo("NEW UPLOADS & <MISC>", 69) + PadTo("1", 10) + "GENERAL"}));
}

}  // namespace
}  // namespace listora_test
