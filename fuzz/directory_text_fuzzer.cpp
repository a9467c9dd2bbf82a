// Reads arbitrary directory texts the way a page is made from one: header lines passed over,
// then one line at a time until the text ends, through a source that hands the bytes out in
// small pieces. The rules checked hold for every reading of a listing that loses nothing it
// must keep: lines of at most 79 bytes without CR, LF or bytes of 128 and more; their bytes in
// the order of the text; short lines read exactly.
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

char Shown(char c) { return static_cast<unsigned char>(c) >= 128 ? '*' : c; }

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
      lines.back().push_back(Shown(text[i]));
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
    lines.push_back(reader.ReadDirectoryLine());
  } while (!reader.AtEndOfText());

  size_t kept = 0;  // bytes of `rest` matched so far, in order
  for (const std::string& line : lines) {
    Require(line.size() <= 79, "a line holds at most 79 bytes");
    for (const char c : line) {
      Require(c != '\r' && c != '\n', "a line holds no CR and no LF");
      Require(static_cast<unsigned char>(c) < 128, "a byte of 128 or more shows as *");
      while (kept < rest.size() &&
             (rest[kept] == '\r' || rest[kept] == '\n' || Shown(rest[kept]) != c)) {
        ++kept;
      }
      Require(kept < rest.size(), "the lines hold the bytes of the text in their order");
      ++kept;
    }
  }
  if (OnlyShortLines(rest)) {
    Require(lines == ShortLinesOf(rest), "lines of up to 78 bytes are read exactly");
  }
  return 0;
}
