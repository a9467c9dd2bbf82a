#include "html/linked_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listora {
namespace {

std::vector<std::string> Listed(const LinkedFiles& linked) {
  std::vector<std::string> files;
  for (size_t file = 0; file < linked.size(); ++file) {
    const LinkedFiles::Record& record = linked.RecordOf(file);
    files.push_back(record.directory + "|" + record.link_path + "|" +
                    std::string(linked.NameOf(file)));
  }
  return files;
}

TEST(LinkedFilesTest, KeepsEachPathRecordAndNameOnceInTheOrderFirstLinked) {
  LinkedFiles linked;
  linked.Add(7, "C:\\FILES\\", "C/FILES/", "A.ZIP");
  linked.Add(3, "D:\\UP\\", "D/UP/", "A.ZIP");
  linked.Add(7, "C:\\FILES\\", "C/FILES/", "a.zip");  // the name as its href has it
  linked.Add(7, "C:\\FILES\\", "C/FILES/", "A.ZIP");
  linked.Add(3, "D:\\UP\\", "D/UP/", "A.ZIP");
  linked.Add(65535, "E:\\", "E/", "\x8F.ZIP");
  EXPECT_EQ(Listed(linked),
            (std::vector<std::string>{"C:\\FILES\\|C/FILES/|A.ZIP", "D:\\UP\\|D/UP/|A.ZIP",
                                      "C:\\FILES\\|C/FILES/|a.zip", "E:\\|E/|\x8F.ZIP"}));
}

// The table of names grows past its first size and still finds every name once.
TEST(LinkedFilesTest, HoldsAnIndexFullOfNames) {
  LinkedFiles linked;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 65535; ++n) {
      linked.Add(static_cast<uint16_t>(n % 2500), "C:\\D" + std::to_string(n % 2500) + "\\",
                 "C/D" + std::to_string(n % 2500) + "/", "F" + std::to_string(n) + ".ZIP");
    }
  }
  ASSERT_EQ(linked.size(), 65535u);
  EXPECT_EQ(linked.NameOf(65534), "F65534.ZIP");
  EXPECT_EQ(linked.RecordOf(65534).link_path, "C/D534/");
}

}  // namespace
}  // namespace listora
