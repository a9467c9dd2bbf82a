/*
 * Checks which files are kept, in what order and with what contents, by running made-up listing
 * lines through the real reading of entries and dates. The helper Newest plays the page loop: it
 * opens a directory per page, passes on each line with its link path, and closes the directory.
 * Expectations are fixed lists or, for random pages, a plain stable sort of the dated files.
 */
#include "html/new_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace listora {
namespace {

// A line of a directory text and the link path the formatter gave its name.
struct TextLine {
  std::string line;
  std::string location;
};

// The name is padded or cut to 12 bytes and 10 more follow, so the date starts at column 23, where
// ReadListingLine looks for it.
std::string Entry(std::string name, std::string_view date, std::string_view description) {
  name.resize(12, ' ');
  return name + "        1 " + std::string(date) + " " + std::string(description);
}

std::vector<NewFile> Newest(const std::vector<std::vector<TextLine>>& pages, size_t capacity) {
  NewFiles files("ftp://ftp.example.com/", capacity);
  int64_t page = 1;
  for (const std::vector<TextLine>& lines : pages) {
    files.BeginDirectory(page, {"C:\\TXT\\DIR" + std::to_string(page) + ".TXT",
                                "DIRECTORY " + std::to_string(page), "MAIN BOARD"});
    for (const TextLine& line : lines) {
      files.Line(ReadListingLine(line.line, CutEntry(line.line)), line.location);
    }
    // Without this the page's last file would still be open, and after the last page Newest would
    // miss it.
    files.EndDirectory();
    ++page;
  }
  return files.Newest();
}

std::vector<std::string> Names(const std::vector<NewFile>& files) {
  std::vector<std::string> names;
  for (const NewFile& file : files) names.push_back(file.name);
  return names;
}

TEST(NewFilesTest, KeepsTheNewestFirstAndADaysFilesInPageOrder) {
  const std::vector<std::vector<TextLine>> pages = {
      {{Entry("OLD.ZIP", "01-01-90", "old"), ""},
       {Entry("MAY1.ZIP", "05-01-95", "first of May 1"), ""},
       {Entry("UNDATED.ZIP", "someday", "never new"), ""},
       {Entry("MAY2.ZIP", "05-02-95", "May 2"), ""}},
      {},
      {{Entry("MAY1B.ZIP", "1995-05-01", "second of May 1"), ""},
       {Entry("EARLY.ZIP", "01-01-69", "2069"), ""},
       {Entry("MAY1C.ZIP", "01-May-95", "third of May 1"), ""}},
  };
  // The year 69 is read as 2069, so EARLY.ZIP leads. In the cut of four below it takes the slot of
  // OLD.ZIP; MAY1C.ZIP then meets MAY1B.ZIP as the oldest kept and, being of the same day, is
  // turned away.
  EXPECT_EQ(Names(Newest(pages, 100)),
            (std::vector<std::string>{"EARLY.ZIP", "MAY2.ZIP", "MAY1.ZIP", "MAY1B.ZIP", "MAY1C.ZIP",
                                      "OLD.ZIP"}));
  // Only the first two of May 1 make a cut of four; a later file of the same day stays out.
  EXPECT_EQ(Names(Newest(pages, 4)),
            (std::vector<std::string>{"EARLY.ZIP", "MAY2.ZIP", "MAY1.ZIP", "MAY1B.ZIP"}));
  // With no capacity the heap is full while empty, so Line has to turn a file away before it looks
  // at the heap's top.
  EXPECT_EQ(Names(Newest(pages, 0)), std::vector<std::string>{});
}

// Whatever the order of the days in the pages, the files kept are the first of all the dated
// files sorted newest first, ties in page order.
TEST(NewFilesTest, AgreesWithSortingEveryFile) {
  std::mt19937 random(22);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::vector<TextLine>> pages(1 + random() % 5);
    std::vector<std::pair<int, std::string>> dated;
    int number = 0;
    for (std::vector<TextLine>& lines : pages) {
      for (int n = static_cast<int>(random() % 40); n > 0; --n) {
        const int month = 1 + static_cast<int>(random() % 3),
                  day = 1 + static_cast<int>(random() % 3);
        const std::string name = "F" + std::to_string(number++) + ".ZIP";
        std::string date = "0" + std::to_string(month) + "-0" + std::to_string(day) + "-95";
        if (random() % 6 == 0) date = "undated";
        lines.push_back({Entry(name, date, "d"), ""});
        // The sort key only has to rise with the date: January 3 gives 34 and February 1 gives 63.
        if (date != "undated") dated.push_back({month * 31 + day, name});
      }
    }
    // Stability keeps page order among equal days, which NewFiles gets from its line count.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The pages hold at most 5 * 39 = 195 entries, so 100 can leave the heap unfilled, while 1 and
    // 7 bring out the replacing of slots.
    for (const size_t capacity : {1U, 7U, 100U}) {
      std::vector<std::string> expected;
      for (size_t i = 0; i < dated.size() && i < capacity; ++i) expected.push_back(dated[i].second);
      EXPECT_EQ(Names(Newest(pages, capacity)), expected) << round << " " << capacity;
    }
  }
}

TEST(NewFilesTest, HoldsWhatTheFeedShowsOfAFile) {
  const std::vector<NewFile> files =
      Newest({{{"====[ Dir 1 ]====", ""},
               {Entry("#9DUNGEN.ZIP", "09-May-92", " Nine dungeons "), "C/R&D/A B/"},
               {std::string(31, ' ') + "| and one dragon", ""},
               {std::string(40, ' ') + "", ""},
               {std::string(32, ' ') + "after a blank line: no continuation", ""},
               {Entry("SK\x8FNE.ZIP", "09-May-92", ""), ""},
               {std::string(20, ' ') + "a continuation alone", ""}},
              {{Entry("TWO.ZIP", "09-May-92", "page two"), "C/"}}},
             100);
  ASSERT_EQ(files.size(), 3U);
  const NewFile& dungeon = files[0];
  EXPECT_EQ(dungeon.date, (ListingDate{1992, 5, 9}));
  EXPECT_EQ(dungeon.day, 8164);
  EXPECT_EQ(dungeon.page_number, 1);
  EXPECT_EQ(dungeon.name, "#9DUNGEN.ZIP");
  // The entry's own text is trimmed and the continuation joined by one blank; the text after the
  // blank line finds no open file.
  EXPECT_EQ(dungeon.description, "Nine dungeons and one dragon");
  EXPECT_EQ(dungeon.href, "ftp://ftp.example.com/C/R&D/A%20B/%239DUNGEN.ZIP");
  EXPECT_EQ(dungeon.path, "C:\\TXT\\DIR1.TXT");
  EXPECT_EQ(dungeon.directory, "DIRECTORY 1");
  EXPECT_EQ(dungeon.conference, "MAIN BOARD");
  EXPECT_EQ(files[1].name, "SK\x8FNE.ZIP");
  // An empty description gets no blank before its first continuation.
  EXPECT_EQ(files[1].description, "a continuation alone");
  EXPECT_EQ(files[1].href, "");
  EXPECT_EQ(files[2].href, "ftp://ftp.example.com/C/TWO.ZIP");
  EXPECT_EQ(files[2].page_number, 2);
}

}  // namespace
}  // namespace listora
