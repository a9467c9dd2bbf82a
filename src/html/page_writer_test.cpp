/*
 * Runs ConvertDirectory against an in-memory file system and checks what it leaves behind: the
 * page file, the contents line, the screens and warnings, the debug log and the tally. The fixture
 * sets up one directory text, a file index and settings; a test changes what it needs and then
 * calls Convert, which builds the page context from the fixture's state at that moment. Several
 * tests depend on the order of steps in ConvertDirectory, as they check what has already been
 * written when a step fails.
 */
#include "html/page_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "config/recorded_status_for_test.h"
#include "host/memory_file_system_for_test.h"
#include "html/page_header.h"
#include "pcboard/file_index_file_for_test.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;

constexpr std::string_view kTextPath = "C:\\FILES\\DIR1.TXT";
constexpr std::string_view kMembersPath = "C:\\PCB\\MEMBERS.LST";

// Keeps every piece the formatter hands to "listora.x".
class RecordingSideFile : public SideFile {
 public:
  void Overwrite(std::string_view piece) override { pieces.emplace_back(piece); }
  std::vector<std::string> pieces;
};

// README.TXT in C:\BBS\FILES\.
std::string ReadmeIndex() {
  std::map<int, int> letters;
  for (int k = 19; k <= 26; ++k) letters[k] = 1;
  return test_files::IndexFile(1, letters, {{"README  TXT", 0, 0}}, {"C:\\BBS\\FILES\\"});
}

// The header as WritePageHeader writes it for the board name and description.
std::string Header(std::string_view bbs_name, std::string_view description, bool members_only) {
  // Expected headers come from the real WritePageHeader, so these tests check that the page uses
  // it with the right arguments; its exact bytes are pinned by its own tests.
  MemorySink sink;
  {
    TextLineWriter page(sink);
    WritePageHeader(page, bbs_name, "C:\\PCB\\pcboard.dat", description, members_only);
  }
  return sink.bytes();
}

class ConvertDirectoryTest : public ::testing::Test {
 protected:
  ConvertDirectoryTest() {
    // One line of each kind: a header line for SkipLines to pass over, a file entry whose name is
    // in the index, and a line starting with a blank, which is no entry. The ampersand and the
    // angle brackets show escaping in both body lines.
    fs_.Add(kTextPath,
            "HEADER LINE\r\nREADME.TXT      12345 01-02-93  Readme & more\r\n  <plain>\r\n");
    fs_.Add("C:\\PCB\\DLPATH.IDX", ReadmeIndex());
    settings_.HtmlDir = "c:\\web";
    settings_.SkipLines = 1;
    settings_.MembersFile = "ALL";
    // ConvertDirectory decides by this flag, not by the text of MembersFile, so a test that
    // changes one must change both, as UseMembersList does.
    settings_.MembersAll = true;
    settings_.FtpHost = "ftp.example.com";
  }

  // Everything built here lasts for one call, so changes to settings_ or to files count from the
  // next call. The sink, the recorded status and the tally belong to the fixture and outlive it.
  void Convert(int64_t page_number, std::string_view bbs_name = "Test Board") {
    IndexFileLocator locator(fs_, "C:\\PCB\\DLPATH.IDX", ParseIndexHeader(ReadmeIndex()));
    EntryFormatter formatter(settings_, locator, side_file_);
    TextLineWriter contents(contents_);
    PathList members(settings_.MembersFile, PathList::LineForm::kAsWritten, ReadRole::kMembersList);
    // The empty braces leave all three consumer pointers null, so lines go to the page file alone.
    PageContext context{fs_,      status_, settings_, bbs_name, *log_,
                        contents, members, formatter, tally_,   {}};
    ConvertDirectory(context, entry_, page_number);
  }

  // No value leaves the list file absent, so reading it fails; an empty string adds a file with no
  // lines, which names no directory.
  void UseMembersList(std::optional<std::string> list) {
    settings_.MembersFile = kMembersPath;
    settings_.MembersAll = false;
    if (list) fs_.Add(kMembersPath, *list);
  }

  MemoryFileSystem fs_;
  test_status::RecordedStatus status_;
  Settings settings_;
  // Held by pointer so that a test can put a log that is switched on in its place before calling
  // Convert.
  std::unique_ptr<DebugLog> log_ = std::make_unique<DebugLog>(fs_, false);
  MemorySink contents_;
  RecordingSideFile side_file_;
  PageTally tally_;
  DirectoryEntry entry_{std::string(kTextPath), "UTILITIES", "MAIN BOARD"};
};

const std::string kBody =
    "<em><font color=\"#FF0000\">README.TXT</font></em>  "
    "<em><font color=\"#FF00FF\">    12345</font></em>"
    " <em><font color=\"#0000FF\">01-02-93 </font></em>"
    " <em><font color=\"#000080\">Readme &amp; more</font></em>\r\n"
    "<em><font color=\"#000080\">  &lt;plain&gt;</font></em>\r\n";

TEST_F(ConvertDirectoryTest, WritesThePageAndItsContentsLine) {
  Convert(7);
  EXPECT_EQ(fs_.Names(), (std::vector<std::string>{"C:\\FILES\\DIR1.TXT", "C:\\PCB\\DLPATH.IDX",
                                                   "c:\\web\\DERIR7.HTM"}));
  // The stored name keeps the lower-case directory from the settings; only the name shown on the
  // screen and in the log is upper-cased.
  EXPECT_EQ(fs_.Bytes("c:\\web\\DERIR7.HTM"), Header("Test Board", "UTILITIES", false) + kBody);
  EXPECT_EQ(contents_.bytes(),
            "UTILITIES" + std::string(60, ' ') + "7" + std::string(9, ' ') + "MAIN BOARD\r\n");
  EXPECT_EQ(status_.screens, (std::vector<std::string>{"page screen C:\\FILES\\DIR1.TXT",
                                                       "page file name C:\\WEB\\DERIR7.HTM"}));
  EXPECT_EQ(status_.diagnostics, std::vector<std::string>{});
}

TEST_F(ConvertDirectoryTest, ADebugLogGetsOneLinePerPage) {
  settings_.DebugSwitch = true;
  log_ = std::make_unique<DebugLog>(fs_, true);
  log_->Create();
  Convert(12);
  // Closed before the file is read, so that the comparison sees the finished log.
  log_->Close();
  EXPECT_EQ(fs_.Bytes("debug.htm"), "C:\\FILES\\DIR1.TXT - C:\\WEB\\DERIR12.HTM\r\n");
}

TEST_F(ConvertDirectoryTest, ATextThatFailsToOpenIsPassedOverWithAWarningAlone) {
  entry_.Path = "C:\\FILES\\MISSING.TXT";
  Convert(3);
  // The text is opened before any other step, so a failure there leaves no contents line, no
  // screen and no page file.
  EXPECT_EQ(contents_.bytes(), "");
  EXPECT_EQ(status_.screens, std::vector<std::string>{});
  EXPECT_EQ(status_.diagnostics,
            std::vector<std::string>{
                "passed over page 3 of the directory list: error 53 at C:\\FILES\\MISSING.TXT"});
  EXPECT_EQ(fs_.Names(), (std::vector<std::string>{"C:\\FILES\\DIR1.TXT", "C:\\PCB\\DLPATH.IDX"}));
  EXPECT_EQ(tally_.passed_over, 1);
}

// The closing line of the directory list names no text: it is no directory to warn of.
TEST_F(ConvertDirectoryTest, TheClosingLineOfTheListIsPassedOverSilently) {
  // A default entry has an empty path. Opening it fails like a missing file, but the handler tests
  // the path first and neither warns nor counts it.
  entry_ = DirectoryEntry{};
  Convert(4);
  EXPECT_EQ(contents_.bytes(), "");
  EXPECT_EQ(status_.screens, std::vector<std::string>{});
  EXPECT_EQ(status_.diagnostics, std::vector<std::string>{});
  EXPECT_EQ(tally_.passed_over, 0);
  EXPECT_EQ(tally_.pages, 0);
}

TEST_F(ConvertDirectoryTest, AnEmptyTextGivesTheHeaderAndOneBodyLine) {
  fs_.Add(kTextPath, "");
  Convert(1);
  // The body loop reads its first line before it tests for the end, so an empty text still gives
  // one line, formatted as plain text.
  EXPECT_EQ(fs_.Bytes("c:\\web\\DERIR1.HTM"), Header("Test Board", "UTILITIES", false) +
                                                  "<em><font color=\"#000080\"></font></em>\r\n");
}

// Each page counts in the tally, with its file entries and whether SkipLines passed over
// every line of its text. A text that does not open counts nowhere.
TEST_F(ConvertDirectoryTest, CountsEachPageInTheTally) {
  // In the first case README.TXT and "abc" are entries, while "AB" is under 3 bytes and the plain
  // line starts with a blank. A last line without a line end still counts. The empty text is
  // passed over whole even with SkipLines at 0, because only being at the end is tested.
  const struct {
    std::string text;
    Number skip_lines;
    int64_t entries;
    bool passed_over_whole;
  } cases[] = {
      {"HEADER\r\nREADME.TXT 1 01-02-93 Readme\r\nAB\r\n <plain>\r\nabc\r\n", 1, 2, false},
      {"HEADER\r\nREADME.TXT 1 01-02-93 Readme\r\n", 2, 0, true},
      {"HEADER\r\nREADME.TXT 1 01-02-93 Readme", 1, 1, false},
      {"HEADER\r\n", 1, 0, true},
      {"", 0, 0, true},
      {" plain\r\n\r\n", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fs_.Add(kTextPath, c.text);
    settings_.SkipLines = c.skip_lines;
    // ConvertDirectory adds to the tally, so without a fresh one the counts would run on from case
    // to case.
    tally_ = PageTally();
    Convert(1);
    EXPECT_EQ(tally_.pages, 1);
    EXPECT_EQ(tally_.file_entries, c.entries);
    EXPECT_EQ(tally_.texts_passed_over_whole, c.passed_over_whole ? 1 : 0);
  }
  entry_.Path = "C:\\FILES\\MISSING.TXT";
  Convert(2);
  // Still the 1 of the last case above, as the tally is not reset before this call.
  EXPECT_EQ(tally_.pages, 1);
}

// The members list names the directories open to everyone: its lines are upper-cased but not
// trimmed. Pages of the others are marked, and in FTP mode their entries are not linked.
TEST_F(ConvertDirectoryTest, MembersOnlyMarkAndLinksFollowTheMembersList) {
  struct Case {
    std::string list;
    bool members_only;
  };
  // Letter case does not matter, nor does a missing line end on the last line, but one blank
  // before or after the path makes it a different path. An empty list leaves every directory to
  // members only.
  const std::vector<Case> cases = {
      {"C:\\FILES\\DIR1.TXT\r\n", false},
      {"C:\\OTHER.TXT\r\nc:\\files\\dir1.txt", false},
      {"C:\\FILES\\DIR1.TXT \r\n", true},
      {" C:\\FILES\\DIR1.TXT\r\n", true},
      {"", true},
  };
  settings_.LinkMode = LinkKind::kFtp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    UseMembersList(c.list);
    Convert(2);
    const std::string page = fs_.Bytes("c:\\web\\DERIR2.HTM");
    // The header holds no em tag, so all that stands before the first one is the header, with the
    // members-only line where it applies.
    EXPECT_EQ(page.substr(0, page.find("<em>")), Header("Test Board", "UTILITIES", c.members_only));
    EXPECT_EQ(page.find("ftp://ftp.example.com/C/BBS/FILES/README.TXT") != std::string::npos,
              !c.members_only);
  }
}

TEST_F(ConvertDirectoryTest, MembersAllOpensNoMembersList) {
  settings_.LinkMode = LinkKind::kFtp;
  Convert(2);
  // Convert still builds a PathList with "ALL" as its file name; the MembersAll test comes first
  // in the condition, so the list is never asked and no such file is opened.
  EXPECT_EQ(fs_.ReadOpens("ALL"), 0);
  EXPECT_NE(fs_.Bytes("c:\\web\\DERIR2.HTM").find("ftp://ftp.example.com/C/BBS/FILES/README.TXT"),
            std::string::npos);
}

// Only the opening of the directory text passes a directory over; a missing members list
// stops the run.
TEST_F(ConvertDirectoryTest, AMissingMembersListIsAFailureOfTheRun) {
  UseMembersList(std::nullopt);
  try {
    Convert(4);
    ADD_FAILURE() << "the page was written without its members list";
  } catch (const Failure& failure) {
    // The list is read after the directory text has opened, outside the handler that passes a
    // directory over, so the failure reaches the caller.
    EXPECT_EQ(failure.error_number(), kFileNotFound);
  }
}

// The page given up after its first six lines never shows under its name.
TEST_F(ConvertDirectoryTest, ABoardNameOf78CharactersLeavesNoPage) {
  try {
    Convert(5, std::string(78, 'N'));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kInvalidArgument);
  }
  // The exception leaves ConvertDirectory before page.Close(), and a page that was not closed does
  // not appear under its name.
  EXPECT_FALSE(fs_.Exists("c:\\web\\DERIR5.HTM"));
  // The contents line is written before the page is begun, so it stays although the page does not.
  EXPECT_EQ(contents_.bytes(),
            "UTILITIES" + std::string(60, ' ') + "5" + std::string(9, ' ') + "MAIN BOARD\r\n");
}

TEST(PageFileNameTest, HtmlDirThenDerirDigitsAndAnUpperCaseExtension) {
  EXPECT_EQ(PageFileName("C:\\WEB", 7), "C:\\WEB\\DERIR7.HTM");
  // The separator is added whatever the directory ends with, so a closing backslash in HtmlDir is
  // doubled.
  EXPECT_EQ(PageFileName("c:\\web\\", 2500), "c:\\web\\\\DERIR2500.HTM");
}

}  // namespace
}  // namespace listora
