#include "config/path_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "host/memory_file_system_for_test.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;
using std::string_literals::operator""s;

constexpr std::string_view kList = "C:\\PCB\\LIST.LST";

PathList ListOf(PathList::LineForm form) { return PathList(kList, form, ReadRole::kSkipList); }

TEST(PathListTest, ComparesEachLineUpperCasedInItsForm) {
  const std::string bytes =
      "c:\\files\\one.txt\r\n  C:\\FILES\\TWO.TXT  \r\nC:\\FILES\\THREE.TXT \r\n\r\n"
      "C:\\FI\0LES\\NUL.TXT\r\n\x1A"
      "C:\\FILES\\AFTER.TXT\r\n"s;
  struct Case {
    std::string path;
    bool as_written;
    bool trimmed;
  };
  const std::vector<Case> cases = {
      {"C:\\FILES\\ONE.TXT", true, true},    {"C:\\FILES\\TWO.TXT", false, true},
      {"C:\\FILES\\THREE.TXT", false, true}, {"", true, true},
      {"C:\\FILES\\NUL.TXT", true, true},    {"C:\\FILES\\AFTER.TXT", false, false},
      {"C:\\FILES\\FOUR.TXT", false, false}, {"c:\\files\\one.txt", false, false},
  };
  for (const PathList::LineForm form :
       {PathList::LineForm::kAsWritten, PathList::LineForm::kTrimmed}) {
    MemoryFileSystem fs;
    fs.Add(kList, bytes);
    PathList list = ListOf(form);
    // Asked twice: first looked through in place, then from its lines taken apart.
    for (int round = 0; round < 2; ++round) {
      for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (form == PathList::LineForm::kTrimmed ? " trimmed" : " as written"));
        EXPECT_EQ(list.Holds(fs, c.path),
                  form == PathList::LineForm::kTrimmed ? c.trimmed : c.as_written);
      }
    }
  }
}

// The list is read for every question: a change made during a run counts from the next one.
TEST(PathListTest, EveryQuestionSeesTheListAsItStandsThen) {
  MemoryFileSystem fs;
  PathList list = ListOf(PathList::LineForm::kTrimmed);
  fs.Add(kList, "C:\\A.TXT\r\n");
  EXPECT_TRUE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_FALSE(list.Holds(fs, "C:\\B.TXT"));
  fs.Add(kList, "C:\\B.TXT\r\n");
  EXPECT_FALSE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  fs.Add(kList, "");
  EXPECT_FALSE(list.Holds(fs, "C:\\B.TXT"));
  EXPECT_EQ(fs.ReadOpens(kList), 7);
}

TEST(PathListTest, AMissingListFailsAtItsOpening) {
  MemoryFileSystem fs;
  PathList list = ListOf(PathList::LineForm::kAsWritten);
  try {
    list.Holds(fs, "C:\\A.TXT");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kFileNotFound);
    EXPECT_EQ(failure.point(), FailurePoint::kOpenSkipFile);
  }
}

}  // namespace
}  // namespace listora
