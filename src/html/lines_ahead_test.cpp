#include "html/lines_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/memory_file_system_for_test.h"
#include "text/byte_stream.h"
#include "text/text_rules.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;

// Hands out its bytes one at a time and counts them, so that the count tells how far the
// reader has read.
class CountingTrickle : public ByteSource {
 public:
  explicit CountingTrickle(std::string_view bytes) : bytes_(bytes) {}
  size_t ReadSome(std::span<char> out) override {
    if (taken == bytes_.size() || out.empty()) return 0;
    out[0] = bytes_[taken++];
    return 1;
  }
  size_t taken = 0;

 private:
  std::string_view bytes_;
};

class NoSideFile : public SideFile {
 public:
  void Overwrite(std::string_view) override {}
};

// Text lines of 100 characters, each read as two lines: its first 79 characters, then its
// 80th to 100th; every one of them starts with a file name of its own.
std::string LongLines(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    char line[128];
    std::snprintf(line, sizeof line, "FILE%04d.ZIP%-67sNEXT%04d.TXT%-9s\r\n", n, "", n, "");
    text += line;
  }
  return text;
}

class LinesAheadTest : public ::testing::Test {
 protected:
  LinesAheadTest() {
    settings_.LinkMode = LinkKind::kFtp;
    settings_.MembersAll = true;
  }

  MemoryFileSystem fs_;
  IndexFileLocator locator_{fs_, "C:\\PCB\\DLPATH.IDX", IndexHeader()};
  NoSideFile side_file_;
  Settings settings_;
};

// Each line comes with its cut and the probe of its own name field, also where text lines are
// longer than a line, and the text is read exactly kLinesAhead lines ahead of the line handed out:
// through the same byte as the page loop has read once it has read that many lines more.
TEST_F(LinesAheadTest, EveryLineHoldsItsOwnProbeAndTheTextIsReadThreeLinesAhead) {
  for (const int text_lines : {0, 1, 2, 3, 12}) {
    SCOPED_TRACE(text_lines);
    const std::string bytes = LongLines(text_lines);
    // The page loop's own reading: the lines, and how far the text was read after each.
    std::vector<std::string> expected;
    std::vector<size_t> read_through;
    CountingTrickle plain(bytes);
    DirectoryText plain_text(plain);
    do {
      expected.emplace_back(plain_text.ReadDirectoryLine());
      read_through.push_back(plain.taken);
    } while (!plain_text.AtEndOfText());
    ASSERT_EQ(expected.size(), text_lines == 0 ? size_t{1} : 2 * static_cast<size_t>(text_lines));

    const EntryFormatter formatter(settings_, locator_, side_file_);
    CountingTrickle ahead(bytes);
    DirectoryText text(ahead);
    LinesAhead lines(text, formatter, false);
    for (size_t n = 0; n < expected.size(); ++n) {
      SCOPED_TRACE(n);
      ASSERT_FALSE(lines.AtEnd());
      const SourceLine& line = lines.Next();
      EXPECT_EQ(line.text, expected[n]);
      // The cut made as the line was read is the cut of the line handed out.
      ASSERT_EQ(line.entry.has_value(), CutEntry(expected[n]).has_value());
      if (line.entry) {
        EXPECT_EQ(line.entry->name_field.data(), line.text.data());
        EXPECT_EQ(line.entry->description, CutEntry(expected[n])->description);
      }
      const size_t last_read = std::min(n + LinesAhead::kLinesAhead, expected.size() - 1);
      EXPECT_EQ(ahead.taken, read_through[last_read]);
      if (expected[n].empty()) {
        EXPECT_FALSE(line.look_up.has_value());
        continue;
      }
      ASSERT_TRUE(line.look_up.has_value());
      const IndexProbe own(Columns(expected[n], 1, 12));
      EXPECT_TRUE(line.look_up->has_key);
      EXPECT_EQ(line.look_up->key, own.key);
      EXPECT_EQ(line.look_up->hash, own.hash);
    }
    EXPECT_TRUE(lines.AtEnd());
  }
}

// Plain lines, and entries whose files are not looked up, come without a probe.
TEST_F(LinesAheadTest, ALineWithoutALookUpHasNoProbe) {
  MemorySource source("AB\r\n starts with a blank\r\nNAME.ZIP\r\n");
  DirectoryText text(source);
  settings_.LinkMode = LinkKind::kNo;
  const EntryFormatter formatter(settings_, locator_, side_file_);
  LinesAhead lines(text, formatter, false);
  for (const std::string_view line : {"AB", " starts with a blank", "NAME.ZIP"}) {
    const SourceLine& held = lines.Next();
    EXPECT_EQ(held.text, line);
    EXPECT_FALSE(held.look_up.has_value());
  }
  EXPECT_TRUE(lines.AtEnd());
}

}  // namespace
}  // namespace listora
