#include "host/error_number.h"

#include <gtest/gtest.h>

#include "host/failure.h"

namespace listora {
namespace {

// Every number the program raises has its words, the same as the README's table; the
// diagnostics and the check show them beside the number.
TEST(ErrorNumberMeaningTest, EveryRaisedNumberHasItsWords) {
  const struct {
    int number;
    const char* meaning;
  } cases[] = {
      {kInvalidArgument, "invalid argument"},
      {kSubscriptOutOfRange, "table full"},
      {kDivisionByZero, "record size 0"},
      {kFileNotFound, "file not found"},
      {kDiskFull, "disk full"},
      {kInputPastEnd, "file too short"},
      {kBadRecordNumber, "bad record position"},
      {kBadFileName, "bad file name"},
      {kTooManyFiles, "too many open files"},
      {kPermissionDenied, "permission denied"},
      {kPathFileAccessError, "path or file access error"},
      {kPathNotFound, "folder not found"},
      {0, ""},
      {54, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberMeaning(c.number), c.meaning) << c.number;
}

}  // namespace
}  // namespace listora
