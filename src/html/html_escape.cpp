#include "html/html_escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp437.h"

namespace listora {
namespace {

// What a byte becomes in a page: itself, an entity, or a code page 437 character reference.
enum class ByteClass : uint8_t { kPlain, kSpecial, kHigh };

constexpr std::array<ByteClass, 256> ClassifyBytes() {
  std::array<ByteClass, 256> classes{};
  for (size_t byte = 128; byte < 256; ++byte) classes[byte] = ByteClass::kHigh;
  for (const char special : {'&', '<', '>', '"'}) {
    classes[static_cast<unsigned char>(special)] = ByteClass::kSpecial;
  }
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = ClassifyBytes();

// The numeric character reference of the glyph of a byte of 128 or more ("&#9472;" for 0xC4):
// every glyph lies below U+2710, so a reference takes at most 7 bytes, held in 8 so that one
// fixed-size copy writes it.
struct Reference {
  std::array<char, 8> bytes{};
  size_t size = 0;
};

std::array<Reference, 128> MakeReferences() {
  std::array<Reference, 128> references;
  for (size_t byte = 128; byte < 256; ++byte) {
    const std::string text =
        "&#" + std::to_string(Cp437CodePoint(static_cast<unsigned char>(byte))) + ";";
    Reference& reference = references[byte - 128];
    text.copy(reference.bytes.data(), reference.bytes.size());
    reference.size = text.size();
  }
  return references;
}

const std::array<Reference, 128> kReferences = MakeReferences();

// The bytes an href takes as they are; "&" is kept too, but as its entity.
constexpr std::array<bool, 256> HrefPlainBytes() {
  std::array<bool, 256> plain{};
  for (unsigned char c = 'A'; c <= 'Z'; ++c) plain[c] = true;
  for (unsigned char c = 'a'; c <= 'z'; ++c) plain[c] = true;
  for (unsigned char c = '0'; c <= '9'; ++c) plain[c] = true;
  for (const char c : std::string_view("-._~!$'()*+,;=@/")) {
    plain[static_cast<unsigned char>(c)] = true;
  }
  return plain;
}

constexpr std::array<bool, 256> kHrefPlain = HrefPlainBytes();

// An href piece, each byte kHrefPlain leaves out as "%" and two hex digits, and "&" as
// `ampersand`: its entity in a page, itself as a browser reads the page. A literal, so that
// its copy has a fixed size.
template <size_t kSize>
char* WriteHref(char* out, std::string_view text, const char (&ampersand)[kSize]) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kHrefPlain[byte]) {
      *out++ = c;
    } else if (byte == '&') {
      std::memcpy(out, ampersand, kSize - 1);
      out += kSize - 1;
    } else {
      out[0] = '%';
      out[1] = kHexDigits[byte >> 4];
      out[2] = kHexDigits[byte & 15];
      out += 3;
    }
  }
  return out;
}

// "&amp;", "&lt;", "&gt;" or "&quot;" for `c`, one of & < > and ".
char* WriteEntity(char* out, char c) {
  switch (c) {
    case '&':
      std::memcpy(out, "&amp;", 5);
      return out + 5;
    case '<':
      std::memcpy(out, "&lt;", 4);
      return out + 4;
    case '>':
      std::memcpy(out, "&gt;", 4);
      return out + 4;
    default:
      std::memcpy(out, "&quot;", 6);
      return out + 6;
  }
}

// The reference of `c`, a byte of 128 or more; it writes 8 bytes and moves past its own.
char* WriteReference(char* out, char c) {
  const Reference& reference = kReferences[static_cast<unsigned char>(c) - 128];
  std::memcpy(out, reference.bytes.data(), reference.bytes.size());
  return out + reference.size;
}

char* WriteEscapedByte(char* out, char c) {
  return static_cast<unsigned char>(c) >= 128 ? WriteReference(out, c) : WriteEntity(out, c);
}

#if defined(__SSE2__)

// One bit for each of the 16 bytes that is & < > " or of 128 or more, the first byte's lowest:
// b | 4 is '&' for '"' and '&' alone, b | 2 is '>' for '<' and '>' alone, and the high bit of
// the byte itself marks the rest.
uint32_t BlockToEscape(__m128i bytes) {
  const __m128i amp_or_quot =
      _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(4)), _mm_set1_epi8('&'));
  const __m128i angle = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>'));
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(amp_or_quot, angle), bytes)));
}

#endif

// Looks at one byte at a time and appends each run of bytes kept as they are in one piece;
// `high_as_reference` chooses what bytes of 128 or more become. It serves the board name, the
// descriptions and the index rows, a few per page, which need no faster scan.
void AppendEscaped(std::string& out, std::string_view text, bool high_as_reference) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const ByteClass kind = kByteClasses[static_cast<unsigned char>(text[i])];
    if (kind == ByteClass::kPlain || (kind == ByteClass::kHigh && !high_as_reference)) continue;
    out.append(text, run, i - run);
    run = i + 1;
    char escaped[8];
    out.append(escaped, WriteEscapedByte(escaped, text[i]));
  }
  out.append(text, run, text.size() - run);
}

std::string Escaped(std::string_view text, bool high_as_reference) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscaped(escaped, text, high_as_reference);
  return escaped;
}

}  // namespace

std::string EscapeHtml(std::string_view text) { return Escaped(text, false); }

std::string EscapeCp437Html(std::string_view text) { return Escaped(text, true); }

char* WriteEscapedCp437HtmlByBytes(char* out, std::string_view text) {
  for (const char c : text) {
    if (kByteClasses[static_cast<unsigned char>(c)] == ByteClass::kPlain) {
      *out++ = c;
    } else {
      out = WriteEscapedByte(out, c);
    }
  }
  return out;
}

#if defined(__SSE2__)

// A block of 16 bytes is loaded and stored whole, and the pen moved past its plain bytes only,
// up to the first byte to escape, which is written in its place. It runs while the text has a
// byte left, so it reads and writes up to 15 bytes past the text's end, within the margin and
// the room of EscapedCp437HtmlRoom that the caller gives.
char* WriteEscapedCp437Html(char* out, std::string_view text) {
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next < end) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const auto left = static_cast<size_t>(end - next);
    uint32_t mask = BlockToEscape(bytes);
    if (left < 16) mask &= (1U << left) - 1;
    if (mask == 0) {
      const size_t step = left < 16 ? left : 16;
      out += step;
      next += step;
      continue;
    }
    const auto plain = static_cast<size_t>(__builtin_ctz(mask));
    out = WriteEscapedByte(out + plain, next[plain]);
    next += plain + 1;
  }
  return out;
}

#else

char* WriteEscapedCp437Html(char* out, std::string_view text) {
  return WriteEscapedCp437HtmlByBytes(out, text);
}

#endif

char* WriteEscapedHref(char* out, std::string_view text) { return WriteHref(out, text, "&amp;"); }

void AppendHrefAsRead(std::string_view text, std::string& out) {
  const size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* const end = WriteHref(out.data() + start, text, "&");
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace listora
