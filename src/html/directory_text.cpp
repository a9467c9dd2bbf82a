#include "html/directory_text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace listora {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

size_t FirstNotPlainByBytes(std::string_view bytes, size_t from) {
  for (size_t i = from; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kCarriageReturn || c == kLineFeed || static_cast<unsigned char>(c) >= 128) return i;
  }
  return std::string_view::npos;
}

#if defined(__SSE2__)

// One bit for each of the 16 bytes at `at` that is a CR, an LF or of 128 or more.
uint32_t NotPlainInBlock(const char* at) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i line_ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kLineFeed)),
                                         _mm_cmpeq_epi8(block, _mm_set1_epi8(kCarriageReturn)));
  return static_cast<uint32_t>(_mm_movemask_epi8(line_ends) | _mm_movemask_epi8(block));
}

// The first CR, LF or byte of 128 or more: where a line stops being bytes kept as they are.
// Sixteen bytes are looked at in one step, the last step overlapping the one before.
size_t FirstNotPlain(std::string_view bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) {
    const uint32_t mask = NotPlainInBlock(bytes.data() + i);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  if (i == bytes.size() || bytes.size() < 16) return FirstNotPlainByBytes(bytes, i);
  const uint32_t mask =
      NotPlainInBlock(bytes.data() + bytes.size() - 16) >> (i + 16 - bytes.size());
  return mask != 0 ? i + static_cast<size_t>(__builtin_ctz(mask)) : std::string_view::npos;
}

#else

// The first CR, LF or byte of 128 or more: where a line stops being bytes kept as they are.
// Eight bytes are looked at in one step.
size_t FirstNotPlain(std::string_view bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  const auto has_zero_byte = [](uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & kHighBits) || has_zero_byte(word ^ (kOnes * kCarriageReturn)) ||
        has_zero_byte(word ^ (kOnes * kLineFeed))) {
      break;
    }
  }
  return FirstNotPlainByBytes(bytes, i);
}

#endif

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
  ++lines_read_;
  size_t size = 0;
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    if (size == 0) {
      // Most lines are short, end with LF or CR LF and hold no other CR and no byte of 128 or
      // more: they are handed out where they stand in the buffer.
      const std::string_view head = window.substr(0, kLineLimit + 2);
      const size_t end = FirstNotPlain(head);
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
      line_[size++] = static_cast<unsigned char>(byte) >= 128 ? '*' : byte;
    }
    bytes_.Skip(window.size());
  }
  return std::string_view(line_.data(), size);
}

std::string_view DirectoryText::BytesOfLineAhead(size_t ahead, size_t count) {
  std::string_view window = bytes_.Window();
  size_t line = 1;
  if (ahead >= 2 && line_ahead_.fill == bytes_.fills() &&
      line_ahead_.line + 1 == lines_read_ + ahead && line_ahead_.start >= window.data()) {
    window.remove_prefix(static_cast<size_t>(line_ahead_.start - window.data()));
    line = ahead - 1;
  }
  for (; line < ahead; ++line) {
    const size_t line_feed = window.find(kLineFeed);
    if (line_feed == std::string_view::npos) return {};
    window.remove_prefix(line_feed + 1);
  }
  line_ahead_ = {bytes_.fills(), lines_read_ + ahead, window.data()};
  return window.substr(0, count);
}

}  // namespace listora
