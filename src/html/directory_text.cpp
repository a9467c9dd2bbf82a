#include "html/directory_text.h"

#include <cstdint>
#include <cstring>

namespace listora {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

// Bytes that a line keeps as they are: no CR, none of 128 or more (the caller has found the
// LF). Eight bytes are looked at in one step.
bool IsPlain(std::string_view bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & kHighBits) return false;
    const uint64_t carriage_returns = word ^ (kOnes * kCarriageReturn);
    if ((carriage_returns - kOnes) & ~carriage_returns & kHighBits) return false;
  }
  for (; i < bytes.size(); ++i) {
    if (bytes[i] == kCarriageReturn || static_cast<unsigned char>(bytes[i]) >= 128) return false;
  }
  return true;
}

}  // namespace

void DirectoryText::SkipHeaderLines(Number skip_lines) {
  if (skip_lines == 0) return;
  Number skipped = 0;
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    for (size_t lf = window.find(kLineFeed); lf != std::string_view::npos;
         lf = window.find(kLineFeed, lf + 1)) {
      skipped += 1;
      if (skipped == skip_lines) {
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
      // Most lines are short, end with LF and hold no CR and no byte of 128 or more: they are
      // taken whole.
      const std::string_view head = window.substr(0, kLineLimit + 2);
      const size_t lf = head.find(kLineFeed);
      const size_t end =
          lf != std::string_view::npos && lf > 0 && head[lf - 1] == kCarriageReturn ? lf - 1 : lf;
      if (end != std::string_view::npos && end <= kLineLimit && IsPlain(head.substr(0, end))) {
        head.copy(line_.data(), end);
        bytes_.Skip(lf + 1);
        return std::string_view(line_.data(), end);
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
      line_[size++] = static_cast<unsigned char>(byte) >= 128 ? '*' : byte;
    }
    bytes_.Skip(window.size());
  }
  return std::string_view(line_.data(), size);
}

}  // namespace listora
