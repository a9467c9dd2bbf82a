// A run stopped by SIGTERM while it writes a page of a large board, or while it replaces a
// link of its link tree: it ends at once with status 143 and one line on standard error,
// removes the page or link it was making, and leaves the pages and links it had finished
// exactly as they are.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

constexpr int kDirectories = 30;
constexpr int kLinesPerText = 20000;
constexpr std::string_view kTextLine = "  a line of the listing";

// "DIR 01" to "DIR 30": descriptions of one length, so that every page has the same frame.
std::string Description(int n) {
  return std::string("DIR ") + (n < 10 ? "0" : "") + std::to_string(n);
}

// Every page: the header, then one plain line per line of its text.
std::string ExpectedPage(int n) {
  const std::string name_line = "=" + Blanks(33) + "TEST BOARD" + Blanks(34) + "=";
  std::vector<std::string> lines =
      PageHeader(name_line, DescriptionLine(17, Description(n), 17), false);
  lines.insert(lines.end(), kLinesPerText, PlainLine(kTextLine));
  return CrLf(lines);
}

TEST(SignalStopTest, SigtermWhileAPageIsWrittenLeavesOnlyCompletePages) {
  TempFolder folder;
  Board board;
  board.conferences.push_back({"BIG", "C:\\PCB\\BIG.LST", ""});
  board.Write(folder);
  std::vector<Directory> directories;
  std::string text;
  for (int line = 0; line < kLinesPerText; ++line) text += std::string(kTextLine) + "\r\n";
  for (int n = 1; n <= kDirectories; ++n) {
    const std::string path = "C:\\TXT\\D" + std::to_string(n) + ".TXT";
    directories.push_back({path, Description(n)});
    folder.Put(HostPathOf(path), text);
  }
  folder.Put(HostPathOf("C:\\PCB\\BIG.LST"), DirListFile(directories));
  const std::string web = HostPathOf("C:\\WEB");

  // The run is held still while the test looks, and stopped once it is writing a page
  // after at least one has been finished.
  RunningListora running(folder.path());
  bool stopped = false;
  while (!stopped && running.Pause()) {
    stopped = folder.Exists(web + "/listora.tmp") && folder.Exists(web + "/DERIR1.HTM");
    running.Resume(stopped ? SIGTERM : 0);
    if (!stopped) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const RunResult run = running.Wait();
  ASSERT_TRUE(stopped) << "the run ended before it could be stopped while writing a page";

  EXPECT_EQ(run.killed_by, 0);
  EXPECT_EQ(run.exit_status, 143);
  EXPECT_EQ(run.err, "listora: stopped by SIGTERM\n");
  EXPECT_EQ(run.out, "");
  // The pages of the first directories are there, each complete, and nothing else.
  int finished = 0;
  while (finished < kDirectories &&
         folder.Exists(web + "/DERIR" + std::to_string(finished + 1) + ".HTM")) {
    ++finished;
  }
  EXPECT_GE(finished, 1);
  EXPECT_LT(finished, kDirectories);
  std::vector<std::string> expected_names;
  for (int n = 1; n <= finished; ++n)
    expected_names.push_back("DERIR" + std::to_string(n) + ".HTM");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/" + web)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::sort(expected_names.begin(), expected_names.end());
  EXPECT_EQ(names, expected_names);
  for (int n = 1; n <= finished; ++n) {
    // Compared without printing a page of a megabyte when it differs.
    EXPECT_TRUE(folder.Get(web + "/DERIR" + std::to_string(n) + ".HTM") == ExpectedPage(n))
        << "page " << n;
  }
}

// A run that replaces every link of its link tree, stopped by SIGTERM while a new link stands
// under its temporary name: the temporary link is removed, and every name of the tree leads
// to a whole link, the old one or the new one.
TEST(SignalStopTest, SigtermWhileALinkIsReplacedLeavesEveryLinkWhole) {
  constexpr int kFiles = 20000;
  TempFolder folder;
  Board board;
  board.config.link_mode = "URL";
  board.conferences.push_back({"FILES", "C:\\PCB\\FILES.LST", ""});
  std::vector<IndexedFile> indexed;
  std::string listing;
  for (int n = 0; n < kFiles; ++n) {
    const std::string digits = std::to_string(10000000 + n).substr(1);
    const std::string name = "F" + digits + ".ZIP";
    indexed.push_back({name, "C:\\FILES\\"});
    listing += name + "       12 01-02-93  file " + digits + "\r\n";
    folder.Put(HostPathOf("C:\\FILES\\" + name), digits);
  }
  board.index = FileLocationIndex(indexed);
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\FILES.LST"), DirListFile({{"C:\\PCB\\FILES.TXT", "FILES"}}));
  folder.Put(HostPathOf("C:\\PCB\\FILES.TXT"), listing);
  const RunResult making = RunListora(folder.path(), {"--link-tree"});
  ASSERT_EQ(making.exit_status, 0) << making.err;

  // The same board through another name of its drive's folder: every link's target changes.
  ASSERT_EQ(symlink(kDriveCFolder.data(), (folder.path() + "/other_c").c_str()), 0);
  folder.Put("listora.drv", DriveMapFile({{'C', "other_c"}}));
  const std::string links = folder.path() + "/" + HostPathOf("C:\\WEB") + "/dovfiles/C/FILES";
  const std::string temporary = links + "/listora-link.tmp";
  // The links are replaced in the order of their names: the first one replaced tells that the
  // run is past its first link.
  const auto replacing = [&] {
    std::error_code error;
    const std::string first = std::filesystem::read_symlink(links + "/F0000000.ZIP", error);
    return first.find("/other_c/") != std::string::npos &&
           std::filesystem::is_symlink(temporary, error);
  };
  RunningListora running(folder.path(), {"--link-tree"});
  bool stopped = false;
  while (!stopped && running.Pause()) {
    stopped = replacing();
    running.Resume(stopped ? SIGTERM : 0);
    if (!stopped) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const RunResult run = running.Wait();
  ASSERT_TRUE(stopped) << "the run ended before it could be stopped while replacing a link";
  EXPECT_EQ(run.exit_status, 143);
  EXPECT_EQ(run.err, "listora: stopped by SIGTERM\n");

  EXPECT_FALSE(std::filesystem::is_symlink(temporary));
  int old_links = 0;
  int new_links = 0;
  for (int n = 0; n < kFiles; ++n) {
    const std::string name = "F" + std::to_string(10000000 + n).substr(1) + ".ZIP";
    const std::string target = std::filesystem::read_symlink(links + "/" + name).string();
    const std::string file = HostPathOf("C:\\FILES\\" + name).substr(kDriveCFolder.size());
    if (target == folder.path() + "/" + std::string(kDriveCFolder) + file) {
      ++old_links;
    } else {
      ASSERT_EQ(target, folder.path() + "/other_c" + file);
      ++new_links;
    }
  }
  EXPECT_GT(new_links, 0);
  EXPECT_GT(old_links, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(links),
                          std::filesystem::directory_iterator()),
            kFiles);
}

}  // namespace
}  // namespace listora_test
