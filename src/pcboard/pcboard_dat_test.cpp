#include "pcboard/pcboard_dat.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "host/memory_file_system_for_test.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;

// PCBOARD.DAT text of `count` lines ended by CR LF, line n reading "line n" unless given.
std::string PcboardDat(int count, const std::string& line31, const std::string& line94) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    text += n == 31 ? line31 : n == 94 ? line94 : "line " + std::to_string(n);
    text += "\r\n";
  }
  return text;
}

TEST(ReadPcboardDatTest, BoardNameIsLine94AndCnamesLine31ExactlyAsRead) {
  MemoryFileSystem fs;
  fs.Add("C:\\PCB\\PCBOARD.DAT",
         PcboardDat(120, "C:\\PCB\\CNAMES", "  The Lower case Board  ") + "extra");
  const BoardValues values = ReadPcboardDat(fs, "C:\\PCB");
  EXPECT_EQ(values.BBSName, "  The Lower case Board  ");
  EXPECT_EQ(values.Cnames, "C:\\PCB\\CNAMES");
}

TEST(ReadPcboardDatTest, ALast94thLineWithoutLineEndAndAnEmptyBoardName) {
  MemoryFileSystem fs;
  std::string text = PcboardDat(94, "C:\\CN", "Last Line");
  fs.Add("C:\\PCB\\pcboard.dat", text.substr(0, text.size() - 2));
  EXPECT_EQ(ReadPcboardDat(fs, "C:\\PCB").BBSName, "Last Line");

  fs.Add("C:\\PCB\\pcboard.dat", PcboardDat(94, "C:\\CN", ""));
  EXPECT_EQ(ReadPcboardDat(fs, "C:\\PCB").BBSName, "");
}

TEST(ReadPcboardDatTest, PathIsPcbDirAndPcboardDatByPlainConcatenation) {
  EXPECT_EQ(PcboardDatPath("C:\\PCB"), "C:\\PCB\\pcboard.dat");
  // A backslash already at the end is doubled, not merged.
  EXPECT_EQ(PcboardDatPath("C:\\PCB\\"), "C:\\PCB\\\\pcboard.dat");
  EXPECT_EQ(PcboardDatPath(""), "\\pcboard.dat");
}

TEST(ReadPcboardDatTest, FewerThan94LinesFailReadingPastTheEnd) {
  MemoryFileSystem fs;
  fs.Add("C:\\PCB\\PCBOARD.DAT", PcboardDat(93, "C:\\CN", ""));
  try {
    ReadPcboardDat(fs, "C:\\PCB");
    // Reached only if nothing was thrown.
    ADD_FAILURE() << "93 lines were read as 94";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kInputPastEnd);
  }
}

TEST(ReadPcboardDatTest, AMissingFileIsNotFound) {
  MemoryFileSystem fs;
  try {
    ReadPcboardDat(fs, "C:\\PCB");
    ADD_FAILURE() << "a missing PCBOARD.DAT was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kFileNotFound);
  }
  // The failed open must not have created the file.
  EXPECT_TRUE(fs.Names().empty());
}

}  // namespace
}  // namespace listora
