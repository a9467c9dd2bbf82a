#include "run/conversion_stage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/dos_file_system.h"
#include "host/memory_host_files.h"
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

// Every page of an earlier run goes, in any letter case and whatever its number, and so does
// a file a killed run left under a temporary name; nothing else of HtmlDir does.
TEST(RemoveOldPagesTest, TakesThePagesAndTheTemporaryFilesOnly) {
  const std::vector<std::string> removed = {"DERIR1.HTM", "derir22.htm", "DeRiR7.hTm",
                                            "DERIR.HTM",  "listora.tmp", "listora12.tmp"};
  const std::vector<std::string> kept = {
      "DERIR1.HTML", "XDERIR1.HTM", "DERIR1.HTM.BAK",  "dovora.htm", "DERI1.HTM",
      "DERIR1.TXT",  "LISTORA.TMP", "listora.tmp.txt", "notes.txt",  "listora.cpy"};
  MemoryHostFiles host("/work");
  for (const std::string& name : removed) host.AddFile("/c/web/" + name, "old");
  for (const std::string& name : kept) host.AddFile("/c/web/" + name, "keep");
  host.AddFolder("/c/web/DERIR9.HTM");
  host.AddFile("/c/web/sub/DERIR2.HTM", "keep");
  DriveMap map;
  map.Set('C', "/c");
  DosFileSystem fs(host, map);

  RemoveOldPages(fs, "c:\\WEB");
  for (const std::string& name : removed) {
    EXPECT_EQ(host.KindAt("/c/web/" + name), std::nullopt) << name;
  }
  for (const std::string& name : kept) EXPECT_EQ(host.BytesAt("/c/web/" + name), "keep") << name;
  EXPECT_EQ(host.KindAt("/c/web/DERIR9.HTM"), HostEntryKind::kFolder);
  EXPECT_EQ(host.BytesAt("/c/web/sub/DERIR2.HTM"), "keep");
  // A missing HtmlDir has no pages.
  RemoveOldPages(fs, "C:\\NOPE");
}

}  // namespace
}  // namespace listora
