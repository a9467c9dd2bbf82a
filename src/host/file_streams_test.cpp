#include "host/file_streams.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "host/memory_file_system_for_test.h"

namespace listora {
namespace {

using std::string_literals::operator""s;
using test_files::MemoryFileSystem;

constexpr std::string_view kPath = "C:\\PCB\\CNAMES.@@@";

// The failure `operation` raises; a failure with error 0 when it raises none.
template <typename Operation>
Failure FailureOf(Operation&& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure;
  }
  return Failure(0, FailurePoint{});
}

TEST(ByteFileReaderTest, ReadsByPositionAndNamesItsFileInAReadBeforeTheStart) {
  MemoryFileSystem fs;
  fs.Add(kPath, "0123456789");
  ByteFileReader file(fs, kPath, ReadRole::kConferenceNames);
  EXPECT_EQ(file.Length(), 10u);
  EXPECT_EQ(file.ReadPadded(8, 5, FailurePoint::kReadRecordSize), "89\0\0\0"s);
  EXPECT_EQ(file.ReadPadded(40, 2, FailurePoint::kReadRecordSize), "\0\0"s);
  const Failure failure =
      FailureOf([&] { file.ReadPadded(-1, 2, FailurePoint::kReadMainBoardPath); });
  EXPECT_EQ(failure.error_number(), kBadRecordNumber);
  EXPECT_EQ(failure.point(), FailurePoint::kReadMainBoardPath);
  EXPECT_EQ(failure.dos_path(), kPath);
  EXPECT_EQ(failure.reason(), "a read at byte -1 would start before the file");
}

TEST(ByteFileReaderTest, AFailureOfWhatTheFileHoldsNamesTheFile) {
  MemoryFileSystem fs;
  fs.Add(kPath, "");
  const ByteFileReader file(fs, kPath, ReadRole::kConferenceNames);
  const Failure failure =
      file.ContentFailure(kDivisionByZero, FailurePoint::kDivideByRecordSize, "record size 0");
  EXPECT_EQ(failure.error_number(), kDivisionByZero);
  EXPECT_EQ(failure.point(), FailurePoint::kDivideByRecordSize);
  EXPECT_EQ(failure.dos_path(), kPath);
  EXPECT_EQ(failure.reason(), "record size 0");
}

// A text file read line by line opens at its role's opening point, and reading a line when
// none is left is a failure of the file at its role's read point.
TEST(TextFileReaderTest, AFileWithNoLineLeftIsTooShort) {
  MemoryFileSystem fs;
  EXPECT_EQ(FailureOf([&] {
              const TextFileReader opened(fs, "listora.cfg", ReadRole::kConfiguration);
            }).point(),
            FailurePoint::kOpenConfiguration);
  fs.Add("listora.cfg", "one\r\ntwo\x1aNOT READ\r\n");
  TextFileReader file(fs, "listora.cfg", ReadRole::kConfiguration);
  EXPECT_EQ(file.ReadLine(), "one");
  EXPECT_EQ(file.ReadLine(), "two");
  const Failure failure = FailureOf([&] { file.ReadLine(); });
  EXPECT_EQ(failure.error_number(), kInputPastEnd);
  EXPECT_EQ(failure.point(), FailurePoint::kReadConfigurationLine);
  EXPECT_EQ(failure.dos_path(), "listora.cfg");
  EXPECT_EQ(failure.reason(), "no line is left to read");
}

}  // namespace
}  // namespace listora
