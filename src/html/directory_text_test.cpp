#include "html/directory_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listora {
namespace {

// Hands out its bytes one at a time, so that every byte comes through a fresh buffer fill.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string_view bytes) : bytes_(bytes) {}
  size_t ReadSome(std::span<char> out) override {
    if (bytes_.empty() || out.empty()) return 0;
    out[0] = bytes_[0];
    bytes_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view bytes_;
};

// The lines a page is made of: the header lines skipped, the first line read without a test,
// then every further line while the text is not at its end.
std::vector<std::string> PageLines(ByteSource& source, Number skip_lines) {
  DirectoryText text(source);
  text.SkipHeaderLines(skip_lines);
  std::vector<std::string> lines{text.ReadDirectoryLine()};
  while (!text.AtEndOfText()) lines.push_back(text.ReadDirectoryLine());
  EXPECT_EQ(text.ReadDirectoryLine(), "");
  return lines;
}

std::string Letters(size_t first, size_t last) {
  std::string text;
  for (size_t n = first; n <= last; ++n) text += static_cast<char>('A' + n % 26);
  return text;
}

struct SplitCase {
  std::string name;
  std::string bytes;
  Number skip_lines;
  std::vector<std::string> lines;
};

TEST(DirectoryTextTest, SplitsTextsIntoLines) {
  const std::string line79 = Letters(1, 79);
  const std::string line100 = Letters(1, 100);
  const std::vector<SplitCase> cases = {
      {"78 characters", Letters(1, 78) + "\r\n", 0, {Letters(1, 78)}},
      {"79 characters: the CR ends it, the LF gives an empty line",
       line79 + "\r\n",
       0,
       {line79, ""}},
      {"80 characters: the 80th is lost", Letters(1, 80) + "\r\n", 0, {line79, ""}},
      {"100 characters: 1 to 79, then 81 to 100", line100 + "\r\n", 0, {line79, Letters(81, 100)}},
      {"60 CR bytes count toward the 80",
       std::string(60, '\r') + Letters(1, 30) + "\n",
       0,
       {Letters(1, 19), Letters(21, 30)}},
      {"bare LF ends", "AB\nCD\n" + line79 + "\n", 0, {"AB", "CD", line79}},
      {"no final line end", "ABC", 0, {"ABC"}},
      {"final CR LF gives no empty line", "ABC\r\n", 0, {"ABC"}},
      {"empty text", "", 0, {""}},
      {"a final Ctrl-Z is a line of its own", "A\r\n\x1A", 0, {"A", "\x1A"}},
      {"bytes of 128 and more become stars", "\xB3\xCD x\x80\xFF", 0, {"** x**"}},
      {"control bytes, NUL and Ctrl-Z pass",
       std::string("\t\x01\0\x1AZ\x7F\r\n", 8),
       0,
       {std::string("\t\x01\0\x1AZ\x7F", 6)}},
      {"a lone CR is dropped", "A\rB\r\nC", 0, {"AB", "C"}},
      {"SkipLines 0 reads from the first byte", "H1\r\nA\r\n", 0, {"H1", "A"}},
      {"SkipLines 2", "H1\r\nH2\r\nA\r\n", 2, {"A"}},
      {"SkipLines 5 of three lines", "H1\r\nH2\r\nA\r\n", 5, {""}},
      {"SkipLines -1 is never reached", "H1\r\nH2\r\nA\r\n", -1, {""}},
      {"SkipLines 1.5 is never reached", "H1\r\nH2\r\nA\r\n", 1.5F, {""}},
      {"a skipped line has no length limit", std::string(200, 'H') + "\r\nA\r\n", 1, {"A"}},
      {"skipping counts LF bytes only", "H1\rH2\r\nA\r\n\xB3", 1, {"A", "*"}},
      {"skipping stops right after the LF", "H1\nA", 1, {"A"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource whole(c.bytes);
    EXPECT_EQ(PageLines(whole, c.skip_lines), c.lines);
    TrickleSource trickle(c.bytes);
    EXPECT_EQ(PageLines(trickle, c.skip_lines), c.lines);
  }
}

TEST(DirectoryTextTest, AtEndOfTextReadsNothing) {
  MemorySource source("AB");
  DirectoryText text(source);
  EXPECT_FALSE(text.AtEndOfText());
  EXPECT_FALSE(text.AtEndOfText());
  EXPECT_EQ(text.ReadDirectoryLine(), "AB");
  EXPECT_TRUE(text.AtEndOfText());
}

}  // namespace
}  // namespace listora
