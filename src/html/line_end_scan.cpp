#include "html/line_end_scan.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace listora {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

size_t FirstLineEndFrom(std::string_view bytes, size_t from) {
  for (size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == kCarriageReturn || bytes[i] == kLineFeed) return i;
  }
  return std::string_view::npos;
}

#if defined(__SSE2__)

// One bit for each of the 16 bytes at `at` that is a CR or an LF, the first byte's lowest.
uint32_t LineEndsInBlock(const char* at) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i line_ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(kLineFeed)),
                                         _mm_cmpeq_epi8(block, _mm_set1_epi8(kCarriageReturn)));
  return static_cast<uint32_t>(_mm_movemask_epi8(line_ends));
}

#endif

}  // namespace

size_t FirstLineEndByBytes(std::string_view bytes) { return FirstLineEndFrom(bytes, 0); }

#if defined(__SSE2__)

// The last step overlaps the one before it, so that no byte past the end is read.
size_t FirstLineEnd(std::string_view bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) {
    const uint32_t mask = LineEndsInBlock(bytes.data() + i);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  if (i == bytes.size() || bytes.size() < 16) return FirstLineEndFrom(bytes, i);
  const uint32_t mask =
      LineEndsInBlock(bytes.data() + bytes.size() - 16) >> (i + 16 - bytes.size());
  return mask != 0 ? i + static_cast<size_t>(__builtin_ctz(mask)) : std::string_view::npos;
}

#else

size_t FirstLineEnd(std::string_view bytes) { return FirstLineEndByBytes(bytes); }

#endif

}  // namespace listora
