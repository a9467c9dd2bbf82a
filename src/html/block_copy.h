#ifndef LISTORA_HTML_BLOCK_COPY_H_
#define LISTORA_HTML_BLOCK_COPY_H_

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace listora {

// The copy loop of the block-wise escapers (HTML text, JavaScript strings): a block of 16 bytes
// is loaded and stored whole, and the pen moved past its plain bytes only, up to the first byte
// that `special` marks in the block's mask, which `escape` writes. It runs while at least
// `least_left` bytes are left (1 or 16), so with 1 it reads and writes up to 15 bytes past the
// text's end, within the margins its caller gives. Returns the pen and where it stopped.
template <typename SpecialMask, typename EscapeByte>
char* CopyInBlocks(char* out, const char*& next, const char* end, ptrdiff_t least_left,
                   SpecialMask special, EscapeByte escape) {
  while (end - next >= least_left) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const auto left = static_cast<size_t>(end - next);
    uint32_t mask = special(bytes);
    if (left < 16) mask &= (1U << left) - 1;
    if (mask == 0) {
      const size_t step = left < 16 ? left : 16;
      out += step;
      next += step;
      continue;
    }
    const auto plain = static_cast<size_t>(__builtin_ctz(mask));
    out = escape(out + plain, static_cast<unsigned char>(next[plain]));
    next += plain + 1;
  }
  return out;
}

}  // namespace listora

#endif  // defined(__SSE2__)

#endif  // LISTORA_HTML_BLOCK_COPY_H_
