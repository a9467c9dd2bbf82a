/*
 * Byte-level rules for fixed-column text and binary records, with no shared state.
 */
#include "text/text_rules.h"

namespace listora {

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseByte(c);
  return result;
}

bool UpperCasedEquals(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  // From the end: the board's paths share their beginnings and differ in their last names.
  for (size_t i = text.size(); i-- > 0;) {
    if (UpperCaseByte(text[i]) != upper[i]) return false;
  }
  return true;
}

void PadToColumn(std::string& line, size_t column) {
  // A line of 3 bytes padded to column 6 gets 6 - 1 - 3 = 2 blanks; the test keeps the unsigned
  // subtraction from wrapping.
  if (line.size() + 1 < column) line.append(column - 1 - line.size(), ' ');
}

// Without a NUL, find gives npos and substr keeps the whole field.
std::string_view EndAtNul(std::string_view field) { return field.substr(0, field.find('\0')); }

int64_t LittleEndian16(std::string_view bytes, size_t offset) {
  // The unsigned cast keeps bytes from 128 up positive.
  auto byte = [&](size_t i) -> int64_t {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
  };
  return byte(offset) + 256 * byte(offset + 1);
}

}  // namespace listora
