#include "html/directory_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Hands out its bytes `piece` at a time, so that the buffer never holds more.
class PieceSource : public ByteSource {
 public:
  PieceSource(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  size_t ReadSome(std::span<char> out) override {
    const size_t count = std::min({bytes_.size(), out.size(), piece_});
    bytes_.copy(out.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
  size_t piece_;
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
      {"the 80th byte of a full line keeps its star", line79 + "\xB3\r\n", 0, {line79, "*"}},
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

// Lines are searched for their ends many bytes at a time: a line end, a dropped CR or a byte
// that becomes a star must be seen wherever in a line it stands.
TEST(DirectoryTextTest, SeesLineEndsAndStarsAtEveryColumn) {
  for (size_t at = 0; at < DirectoryText::kLineLimit; ++at) {
    SCOPED_TRACE(at);
    const std::string before = Letters(1, at);
    const std::string after = Letters(at + 2, DirectoryText::kLineLimit);
    const std::vector<SplitCase> cases = {
        {"LF", before + "\nZ\n", 0, {before, "Z"}},
        {"CR LF", before + "\r\nZ\n", 0, {before, "Z"}},
        {"lone CR", before + "\r" + Letters(at + 1, 79) + "\n", 0, {Letters(1, 79)}},
        {"high byte", before + "\xB3" + after + "\n", 0, {before + "*" + after}},
    };
    for (const SplitCase& c : cases) {
      SCOPED_TRACE(c.name);
      MemorySource whole(c.bytes);
      EXPECT_EQ(PageLines(whole, c.skip_lines), c.lines);
    }
  }
}

// The hint for work to come: the raw bytes of a line ahead, found by LF bytes alone, and
// nothing where the buffer holds no such line.
TEST(DirectoryTextTest, BytesOfLineAheadStartAfterLineFeeds) {
  MemorySource source("FIRST\r\nSECOND.ZIP 12\nTHIRD\xB3\r\nLAST");
  DirectoryText text(source);
  EXPECT_EQ(text.ReadDirectoryLine(), "FIRST");
  EXPECT_EQ(text.BytesOfLineAhead(1, 12), "SECOND.ZIP 1");
  EXPECT_EQ(text.BytesOfLineAhead(2, 12), "THIRD\xB3\r\nLAST");
  EXPECT_EQ(text.BytesOfLineAhead(3, 12), "LAST");
  EXPECT_EQ(text.BytesOfLineAhead(4, 12), "");
  EXPECT_EQ(text.ReadDirectoryLine(), "SECOND.ZIP 12");
  EXPECT_EQ(text.BytesOfLineAhead(1, 3), "THI");
}

// Asked once a line, as the page writer asks, the hint gives the raw bytes of every line three
// lines ahead; where the buffer ends early it gives fewer of them, or none, but never others.
TEST(DirectoryTextTest, BytesOfLineAheadFollowTheLinesRead) {
  std::vector<std::string> lines;
  std::vector<size_t> starts;
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    lines.push_back(Letters(n, n + n % 7));
    starts.push_back(bytes.size());
    bytes += lines.back() + (n % 2 ? "\r\n" : "\n");
  }
  for (const size_t piece : {size_t{50}, bytes.size()}) {
    SCOPED_TRACE(piece);
    PieceSource source(bytes, piece);
    DirectoryText text(source);
    for (size_t n = 0; n + 3 < lines.size(); ++n) {
      EXPECT_EQ(text.ReadDirectoryLine(), lines[n]);
      const std::string_view hint = text.BytesOfLineAhead(3, 4);
      const std::string ahead = bytes.substr(starts[n + 3], 4);
      EXPECT_EQ(hint, piece == bytes.size() ? ahead : ahead.substr(0, hint.size()));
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
