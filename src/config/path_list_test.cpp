#include "config/path_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/failure.h"
#include "host/dos_file_system.h"
#include "host/faulty_host_files_for_test.h"
#include "host/memory_file_system_for_test.h"
#include "host/memory_host_files.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;
using std::string_literals::operator""s;

constexpr std::string_view kList = "C:\\PCB\\LIST.LST";

PathList ListOf(PathList::LineForm form) { return PathList(kList, form, ReadRole::kSkipList); }

TEST(PathListTest, ComparesEachLineUpperCasedInItsForm) {
  // The s suffix keeps the bytes after the embedded NUL. That NUL is expected to drop out, so the
  // line matches C:\FILES\NUL.TXT, and the 0x1A to end the list, so AFTER.TXT is never found.
  const std::string bytes =
      "c:\\files\\one.txt\r\n  C:\\FILES\\TWO.TXT  \r\nC:\\FILES\\THREE.TXT \r\n\r\n"
      "C:\\FI\0LES\\NUL.TXT\r\n\x1A"
      "C:\\FILES\\AFTER.TXT\r\n"s;
  struct Case {
    std::string path;
    bool as_written;
    bool trimmed;
  };
  // The last case fails in both forms because only the list's lines are upper-cased; the question
  // must arrive in upper case.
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
  // The changed bytes must discard the lines built from the old list, or A.TXT would still be
  // found.
  EXPECT_FALSE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  fs.Add(kList, "");
  EXPECT_FALSE(list.Holds(fs, "C:\\B.TXT"));
  // One opening for each of the seven questions, including those answered from the set.
  EXPECT_EQ(fs.ReadOpens(kList), 7);
}

// On host files that tell one version of a file from another, a list is read again only when
// it may have changed: not when it is the very version read before and was changed before
// that reading began; again after any change, and after a change stamped at the moment a
// reading began, which may have come after it.
TEST(PathListTest, AListIsReadAgainOnlyWhenItMayHaveChanged) {
  MemoryHostFiles host("/run");
  host.AddFile("/c/PCB/LIST.LST", "C:\\A.TXT\r\n");
  host.AddFile("/c/PCB/OTHER.LST", "made after the list");
  test_files::FaultyHostFiles counted(host, test_files::FaultClass::kOther,
                                      test_files::FaultSpan::kNone, 0, 1000);
  counted.RecordOperations();
  DriveMap map;
  map.Set('C', "/c");
  DosFileSystem fs(counted, map);
  PathList list = ListOf(PathList::LineForm::kTrimmed);
  const auto readings = [&] {
    return std::count(counted.recorded().begin(), counted.recorded().end(),
                      "open for reading /c/PCB/LIST.LST");
  };
  for (int question = 0; question < 5; ++question) EXPECT_TRUE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_EQ(readings(), 1);
  // Rewritten as the last change before the next reading: read then, and once more after.
  host.AddFile("/c/PCB/LIST.LST", "C:\\B.TXT\r\n");
  EXPECT_FALSE(list.Holds(fs, "C:\\A.TXT"));
  EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  EXPECT_EQ(readings(), 3);
  host.AddFile("/c/PCB/OTHER.LST", "the clock moves on");
  for (int question = 0; question < 5; ++question) EXPECT_TRUE(list.Holds(fs, "C:\\B.TXT"));
  EXPECT_EQ(readings(), 4);
}

// A reading that a failure cut short is no version of the list: the next question reads it
// again instead of answering from the reading before.
TEST(PathListTest, AReadingCutShortIsNoVersion) {
  const auto ask = [](uint64_t failing) {
    MemoryHostFiles host("/run");
    host.AddFile("/c/PCB/LIST.LST", "C:\\A.TXT\r\n");
    test_files::FaultyHostFiles faulty(
        host, test_files::FaultClass::kOther,
        failing == 0 ? test_files::FaultSpan::kNone : test_files::FaultSpan::kOnly, failing, 1000);
    faulty.RecordOperations();
    DriveMap map;
    map.Set('C', "/c");
    DosFileSystem fs(faulty, map);
    PathList list = ListOf(PathList::LineForm::kTrimmed);
    std::string answers = list.Holds(fs, "C:\\A.TXT") ? "A" : "-";
    // Changed, and then the clock moves on, so that the new version passes for an old one.
    host.AddFile("/c/PCB/LIST.LST", "C:\\B.TXT\r\n");
    host.AddFile("/c/PCB/OTHER.LST", "made after the list");
    for (int question = 0; question < 2; ++question) {
      try {
        answers += list.Holds(fs, "C:\\A.TXT") ? " A" : " -";
      } catch (const Failure&) {
        answers += " failed";
      }
    }
    // The first read of the second reading.
    const std::vector<std::string>& done = faulty.recorded();
    const auto opening = [&](auto from) {
      return std::find(from, done.end(), "open for reading /c/PCB/LIST.LST");
    };
    const auto second_read =
        std::find(opening(opening(done.begin()) + 1), done.end(), "read /c/PCB/LIST.LST");
    return std::pair(answers, static_cast<uint64_t>(second_read - done.begin() + 1));
  };
  const auto [unfailed, second_read] = ask(0);
  EXPECT_EQ(unfailed, "A - -");
  EXPECT_EQ(ask(second_read).first, "A failed -");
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
