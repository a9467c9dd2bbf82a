#include "html/directory_text.h"

#include <cstdint>

#include "html/line_end_scan.h"
#include "text/numbers.h"

namespace listora {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

}  // namespace

bool DirectoryText::CountsHeaderLines(Number skip_lines) { return IsCount(skip_lines); }

void DirectoryText::SkipHeaderLines(Number skip_lines) {
  // A count that is never reached passes over every line; -1 stands for it.
  const int64_t lines = CountsHeaderLines(skip_lines) ? RoundHalfEven(skip_lines) : -1;
  if (lines == 0) return;
  int64_t skipped = 0;
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    for (size_t lf = window.find(kLineFeed); lf != std::string_view::npos;
         lf = window.find(kLineFeed, lf + 1)) {
      skipped += 1;
      if (skipped == lines) {
        bytes_.Skip(lf + 1);
        return;
      }
    }
    bytes_.Skip(window.size());
  }
}

std::string_view DirectoryText::ReadDirectoryLine() {
  size_t size = 0;
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    if (size == 0) {
      // Most lines are short, end with LF or CR LF and hold no other CR: they are handed out
      // where they stand in the buffer.
      const std::string_view head = window.substr(0, kLineLimit + 2);
      const size_t end = FirstLineEnd(head);
      if (end <= kLineLimit && head[end] == kLineFeed) {
        bytes_.Skip(end + 1);
        return window.substr(0, end);
      }
      if (end <= kLineLimit && head[end] == kCarriageReturn && end + 1 < head.size() &&
          head[end + 1] == kLineFeed) {
        bytes_.Skip(end + 2);
        return window.substr(0, end);
      }
    }
    for (size_t i = 0; i < window.size(); ++i) {
      const char byte = window[i];
      if (size == kLineLimit) {
        // A full line takes its own line end with it; any other byte begins the next line.
        if (byte == kCarriageReturn) continue;
        bytes_.Skip(byte == kLineFeed ? i + 1 : i);
        return std::string_view(line_.data(), size);
      }
      if (byte == kLineFeed) {
        bytes_.Skip(i + 1);
        return std::string_view(line_.data(), size);
      }
      if (byte == kCarriageReturn) continue;
      line_[size++] = byte;
    }
    bytes_.Skip(window.size());
  }
  return std::string_view(line_.data(), size);
}

}  // namespace listora
