// A run stopped by SIGTERM while it writes a page of a large board, or while it replaces a
// link of its link tree: it ends at once with status 143 and one line on standard error,
// removes the page or link it was making, and leaves the pages and links it had finished
// exactly as they are. Killed by SIGKILL at any moment, it leaves only complete pages and the
// complete index page.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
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

// The index page once every page is written: one row per directory, in conference BIG.
std::string ExpectedIndexPage() {
  std::vector<std::vector<std::string>> parts = {IndexHead(24, "TEST BOARD")};
  for (int n = 1; n <= kDirectories; ++n) {
    parts.push_back(IndexRow("BIG", "http://www.example.com/DERIR" + std::to_string(n) + ".HTM",
                             Description(n)));
  }
  parts.push_back(IndexEnd());
  return CrLf(Join(parts));
}

// The board: conference 1 "BIG" lists kDirectories texts of kLinesPerText plain lines each.
// Returns the HTML folder, relative to the run's folder.
std::string WriteBigBoard(const TempFolder& folder) {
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
  return HostPathOf("C:\\WEB");
}

// How many complete pages the HTML folder holds after a run that was killed: each entry must be
// a complete page or the complete index page, nothing else (no temporary file, no page cut
// short).
int CompletePagesLeft(const TempFolder& folder, const std::string& web) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/" + web)) {
    const std::string name = entry.path().filename().string();
    const std::optional<std::string> bytes = folder.Get(web + "/" + name);
    if (name == "dovora.htm") {
      EXPECT_TRUE(bytes == ExpectedIndexPage()) << "the index page is cut short";
      continue;
    }
    int n = 0;
    for (int page = 1; page <= kDirectories; ++page) {
      if (name == "DERIR" + std::to_string(page) + ".HTM") n = page;
    }
    EXPECT_NE(n, 0) << name << " is left in the HTML folder";
    // Compared without printing a page of a megabyte when it differs.
    EXPECT_TRUE(n == 0 || bytes == ExpectedPage(n)) << name << " is cut short";
    pages += n != 0 ? 1 : 0;
  }
  return pages;
}

// Whether the run has a file open in `folder` (the folder itself, which it holds for its lock,
// is no file in it).
bool WritesIn(const RunningListora& running, const std::string& folder) {
  for (const std::string& file : running.OpenFiles()) {
    if (file.starts_with(folder + "/")) return true;
  }
  return false;
}

TEST(SignalStopTest, SigtermWhileAPageIsWrittenLeavesOnlyCompletePages) {
  TempFolder folder;
  const std::string web = WriteBigBoard(folder);

  // The run is held still while the test looks, and stopped once it is writing a page (it has
  // a file open in the HTML folder, unnamed or under its temporary name) after at least one
  // has been finished.
  RunningListora running(folder.path());
  const std::string web_folder = std::filesystem::canonical(folder.path() + "/" + web).string();
  bool stopped = false;
  while (!stopped && running.Pause()) {
    stopped = WritesIn(running, web_folder) && folder.Exists(web + "/DERIR1.HTM");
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

// Killed outright (SIGKILL, or a power cut) a run cannot clean up: the page it writes has no name
// until it is complete, so the HTML folder holds only complete pages and, once it is written,
// the complete index page, whatever the moment. The first kill comes while a page is written,
// the others at random moments of the run.
TEST(SignalStopTest, SigkillAtAnyMomentLeavesOnlyCompletePagesAndTheIndexPage) {
  std::mt19937 random(21);
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TempFolder folder;
    const std::string web = WriteBigBoard(folder);
    RunningListora running(folder.path());
    if (trial == 0) {
      const std::string web_folder = std::filesystem::canonical(folder.path() + "/" + web).string();
      bool writing = false;
      while (!writing && running.Pause()) {
        writing = WritesIn(running, web_folder) && folder.Exists(web + "/DERIR1.HTM");
        running.Resume(writing ? SIGKILL : 0);
        if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ASSERT_TRUE(writing) << "the run ended before it could be killed while writing a page";
    } else {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(random)));
      running.Resume(SIGKILL);
    }
    const RunResult run = running.Wait();
    const int pages = CompletePagesLeft(folder, web);
    if (trial == 0) {
      EXPECT_EQ(run.killed_by, SIGKILL);
      EXPECT_GE(pages, 1);
      EXPECT_LT(pages, kDirectories);
    }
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
