#include "text/printable_text.h"

#include "text/cp437.h"

namespace listora {
namespace {

void AppendEscaped(std::string& shown, unsigned char byte) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  shown += "\\x";
  shown += kHexDigits[byte >> 4];
  shown += kHexDigits[byte & 0x0F];
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none:
// the ranges of the Unicode standard's table of well-formed byte sequences, which leave out
// overlong forms, surrogates and code points above U+10FFFF.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < second_low || byte(1) > second_high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

// The Unicode bidirectional controls: U+061C, U+200E and U+200F, U+202A to U+202E and U+2066
// to U+2069. A terminal that honours them shows the rest of the line reordered, so that a
// folder name could make a path read as another. `sequence` is one well-formed sequence.
bool IsBidiControl(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
  if (sequence.size() == 2) return byte(0) == 0xD8 && byte(1) == 0x9C;
  if (sequence.size() != 3 || byte(0) != 0xE2) return false;
  const unsigned char last = byte(2);
  if (byte(1) == 0x80) return last == 0x8E || last == 0x8F || (last >= 0xAA && last <= 0xAE);
  return byte(1) == 0x81 && last >= 0xA6 && last <= 0xA9;
}

// C0, DEL, C1 (U+0080 to U+009F, in UTF-8 the lead byte C2 with 80 to 9F after it) and the
// bidirectional controls.
bool IsControlSequence(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead < 32 || lead == 127;
  if (lead == 0xC2) return static_cast<unsigned char>(sequence[1]) <= 0x9F;
  return IsBidiControl(sequence);
}

}  // namespace

std::string PrintableDosText(std::string_view dos_text) {
  std::string shown;
  shown.reserve(dos_text.size());
  for (const char character : dos_text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 32 || byte == 127) {
      AppendEscaped(shown, byte);
    } else {
      shown += Cp437Glyph(byte);
    }
  }
  return shown;
}

std::string PrintableHostText(std::string_view host_text) {
  std::string shown;
  shown.reserve(host_text.size());
  while (!host_text.empty()) {
    const size_t length = Utf8SequenceLength(host_text);
    const std::string_view sequence = host_text.substr(0, length == 0 ? 1 : length);
    if (length == 0 || IsControlSequence(sequence)) {
      for (const char byte : sequence) AppendEscaped(shown, static_cast<unsigned char>(byte));
    } else {
      shown += sequence;
    }
    host_text.remove_prefix(sequence.size());
  }
  return shown;
}

}  // namespace listora
