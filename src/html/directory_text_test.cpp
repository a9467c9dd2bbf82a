#include "html/directory_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/line_end_scan.h"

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
  std::vector<std::string> lines{std::string(text.ReadDirectoryLine())};
  while (!text.AtEndOfText()) lines.emplace_back(text.ReadDirectoryLine());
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
  const std::vector<SplitCase> cases = {
      {"78 characters, CR LF", Letters(1, 78) + "\r\n", 0, {Letters(1, 78)}},
      {"78 characters, LF", Letters(1, 78) + "\n", 0, {Letters(1, 78)}},
      {"79 characters, CR LF: one line", line79 + "\r\n", 0, {line79}},
      {"79 characters, LF: one line", line79 + "\n", 0, {line79}},
      {"79 characters, then CR CR LF", line79 + "\r\r\nX", 0, {line79, "X"}},
      {"79 characters, then a lone CR", line79 + "\rX\r\n", 0, {line79, "X"}},
      {"79 characters at the very end", line79, 0, {line79}},
      {"80 characters, CR LF: none lost", Letters(1, 80) + "\r\n", 0, {line79, Letters(80, 80)}},
      {"80 characters, LF", Letters(1, 80) + "\nX", 0, {line79, Letters(80, 80), "X"}},
      {"100 characters: 1 to 79, then 80 to 100",
       Letters(1, 100) + "\r\n",
       0,
       {line79, Letters(80, 100)}},
      {"158 characters, CR LF: two full lines",
       Letters(1, 158) + "\r\n",
       0,
       {line79, Letters(80, 158)}},
      {"158 characters, LF", Letters(1, 158) + "\n", 0, {line79, Letters(80, 158)}},
      {"159 characters",
       Letters(1, 159) + "\r\n",
       0,
       {line79, Letters(80, 158), Letters(159, 159)}},
      {"the 80th byte of a full line goes on as it is", line79 + "\xB3\r\n", 0, {line79, "\xB3"}},
      {"CR bytes are not counted",
       std::string(60, '\r') + Letters(1, 30) + "\n",
       0,
       {Letters(1, 30)}},
      {"CR bytes inside a long line are not counted",
       Letters(1, 40) + "\r\r" + Letters(41, 79) + "\r\n",
       0,
       {line79}},
      {"bare LF ends", "AB\nCD\n" + line79 + "\n", 0, {"AB", "CD", line79}},
      {"no final line end", "ABC", 0, {"ABC"}},
      {"final CR LF gives no empty line", "ABC\r\n", 0, {"ABC"}},
      {"empty text", "", 0, {""}},
      {"a final Ctrl-Z is a line of its own", "A\r\n\x1A", 0, {"A", "\x1A"}},
      {"bytes of 128 and more are kept", "\xB3\xCD x\x80\xFF", 0, {"\xB3\xCD x\x80\xFF"}},
      {"a box-art heading and a line of letters",
       "\xC9" + std::string(77, '\xCD') + "\xBB\r\nSpel f\x94r sm\x86 barn\r\n",
       0,
       {"\xC9" + std::string(77, '\xCD') + "\xBB", "Spel f\x94r sm\x86 barn"}},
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
      {"skipping counts LF bytes only", "H1\rH2\r\nA\r\n\xB3", 1, {"A", "\xB3"}},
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

// Past 2^24 a single-precision count would stop growing: SkipLines is counted to exactly, as
// the check reports it.
TEST(DirectoryTextTest, AWholeSkipLinesBeyondTwoToThe24IsCountedTo) {
  constexpr Number kSkipLines = 16777218.0F;
  ASSERT_TRUE(DirectoryText::CountsHeaderLines(kSkipLines));
  const std::string bytes = std::string(16777218, '\n') + "A\r\nB";
  MemorySource source(bytes);
  EXPECT_EQ(PageLines(source, kSkipLines), (std::vector<std::string>{"A", "B"}));
}

// Lines are searched for their ends many bytes at a time, and byte by byte where a buffer
// holds little: both must see a line end or a dropped CR, and keep a byte of 128 or more,
// wherever in a line it stands. The portable search, one byte at a time, is the fast search's
// oracle on every start of each text.
TEST(DirectoryTextTest, SeesLineEndsAndKeepsHighBytesAtEveryColumn) {
  for (size_t at = 0; at < DirectoryText::kLineLimit; ++at) {
    SCOPED_TRACE(at);
    const std::string before = Letters(1, at);
    const std::string after = Letters(at + 2, DirectoryText::kLineLimit);
    const std::vector<SplitCase> cases = {
        {"LF", before + "\nZ\n", 0, {before, "Z"}},
        {"CR LF", before + "\r\nZ\n", 0, {before, "Z"}},
        {"lone CR", before + "\r" + Letters(at + 1, 79) + "\n", 0, {Letters(1, 79)}},
        {"high byte", before + "\xB3" + after + "\n", 0, {before + "\xB3" + after}},
    };
    for (const SplitCase& c : cases) {
      SCOPED_TRACE(c.name);
      MemorySource whole(c.bytes);
      EXPECT_EQ(PageLines(whole, c.skip_lines), c.lines);
      TrickleSource trickle(c.bytes);
      EXPECT_EQ(PageLines(trickle, c.skip_lines), c.lines);
      for (size_t length = 0; length <= c.bytes.size(); ++length) {
        const std::string_view bytes = std::string_view(c.bytes).substr(0, length);
        EXPECT_EQ(FirstLineEndByBytes(bytes), bytes.find_first_of("\r\n"));
        EXPECT_EQ(FirstLineEnd(bytes), FirstLineEndByBytes(bytes)) << length;
      }
    }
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
