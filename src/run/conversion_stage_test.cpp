#include "run/conversion_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

// Passes over the paths it is given and records every step.
class RecordedSteps : public DirectorySteps {
 public:
  explicit RecordedSteps(std::vector<std::string> passed_over)
      : passed_over_(std::move(passed_over)) {}

  bool PassesOver(const DirectoryEntry& entry) override {
    steps.push_back("asked " + entry.Path);
    for (const std::string& path : passed_over_) {
      if (path == entry.Path) return true;
    }
    return false;
  }
  void Convert(const DirectoryEntry& entry, int64_t page_number) override {
    steps.push_back("page " + std::to_string(page_number) + " " + entry.Path + "|" +
                    entry.Description + "|" + entry.ConferenceName);
  }

  std::vector<std::string> steps;

 private:
  std::vector<std::string> passed_over_;
};

// A line of the directory list: path, description and conference name at columns 1, 40, 80.
std::string ListLine(const std::string& path, const std::string& description,
                     const std::string& conference) {
  std::string line = path;
  line.resize(39, ' ');
  line += description;
  line.resize(79, ' ');
  return line + conference + "\r\n";
}

// Every line gets the next number, whether or not it gets a page, the closing line too; a
// line passed over is never converted.
TEST(WalkDirectoryListTest, NumbersEveryLineAndConvertsTheOnesNotPassedOver) {
  const std::string bytes = ListLine(" c:\\a.txt", "Games ", "MAIN") +
                            ListLine("C:\\B.TXT", "B", "ONE") + ListLine("C:\\C.TXT", "C", "ONE") +
                            std::string(79, ' ') + "\r\n";
  MemorySource list(bytes);
  TextLineReader directories(list);
  RecordedSteps steps({"C:\\B.TXT"});
  WalkDirectoryList(directories, steps);
  EXPECT_EQ(steps.steps, (std::vector<std::string>{
                             "asked C:\\A.TXT", "page 1 C:\\A.TXT|GAMES|MAIN", "asked C:\\B.TXT",
                             "asked C:\\C.TXT", "page 3 C:\\C.TXT|C|ONE", "asked ", "page 4 ||"}));
}

TEST(WalkDirectoryListTest, AnEmptyListNumbersNothing) {
  MemorySource list("");
  TextLineReader directories(list);
  RecordedSteps steps({});
  WalkDirectoryList(directories, steps);
  EXPECT_TRUE(steps.steps.empty());
}

}  // namespace
}  // namespace listora
