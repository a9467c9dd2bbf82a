// Reads arbitrary directory texts the way a page is made from one: header lines passed over,
// then one line at a time until the text ends, through a source that hands the bytes out in
// small pieces. The rules checked: lines of at most 79 bytes without CR or LF; together they
// hold every other byte of the text (those of 128 and more too), as it is, in its order, none
// lost; short lines read exactly.
//
// Input: byte 0 & 7 picks SkipLines from 0, 1, 2, 3, 7, -1, 0.5 and 2.5; byte 1 is the most
// bytes the source gives at a time (0 stands for all); the rest is the text.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_source.h"
#include "fuzz_input.h"
#include "html/directory_text.h"

namespace {

using listora::fuzz::Require;

constexpr std::array<listora::Number, 8> kSkipLines = {0, 1, 2, 3, 7, -1, 0.5, 2.5};

// Where reading starts once SkipLines lines are passed over: after that many LFs, or at the
// end when the text has fewer or SkipLines is negative or not whole.
size_t SkippedTo(std::string_view text, listora::Number skip_lines) {
  if (skip_lines == 0) return 0;
  if (skip_lines < 0 || skip_lines != std::floor(skip_lines)) return text.size();
  size_t at = 0;
  for (listora::Number passed = 0; passed < skip_lines; ++passed) {
    const size_t line_feed = text.find('\n', at);
    if (line_feed == std::string_view::npos) return text.size();
    at = line_feed + 1;
  }
  return at;
}

// The lines of a text whose lines, CRs included, are all of 78 bytes or fewer: no reading
// rule has a reason to cut them.
bool OnlyShortLines(std::string_view text) {
  size_t length = 0;
  for (const char c : text) {
    length = c == '\n' ? 0 : length + 1;
    if (length > 78) return false;
  }
  return true;
}

std::vector<std::string> ShortLinesOf(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (i + 1 < text.size()) lines.emplace_back();
    } else if (text[i] != '\r') {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const listora::Number skip_lines = kSkipLines[input.Byte() & 7];
  const uint8_t chunk = input.Byte();
  const std::string_view text = input.Rest();

  listora::fuzz::ChunkedSource source(text, chunk == 0 ? text.size() + 1 : chunk);
  listora::DirectoryText reader(source);
  reader.SkipHeaderLines(skip_lines);
  const std::string_view rest = text.substr(SkippedTo(text, skip_lines));

  std::vector<std::string> lines;
  do {
    Require(lines.size() <= rest.size(), "every line read after the first takes a byte");
    lines.emplace_back(reader.ReadDirectoryLine());
  } while (!reader.AtEndOfText());

  size_t kept = 0;  // bytes of `rest` matched so far, in order
  for (const std::string& line : lines) {
    Require(line.size() <= 79, "a line holds at most 79 bytes");
    for (const char c : line) {
      Require(c != '\r' && c != '\n', "a line holds no CR and no LF");
      while (kept < rest.size() && rest[kept] != c) ++kept;
      Require(kept < rest.size(), "the lines hold the bytes of the text in their order");
      ++kept;
    }
  }
  std::string shown;  // the text as its lines must hold it: CR and LF gone
  std::string joined;
  for (const char c : rest) {
    if (c != '\r' && c != '\n') shown.push_back(c);
  }
  for (const std::string& line : lines) joined += line;
  Require(joined == shown, "no byte of the text is lost");
  if (OnlyShortLines(rest)) {
    Require(lines == ShortLinesOf(rest), "lines of up to 78 bytes are read exactly");
  }
  return 0;
}
