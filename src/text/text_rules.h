#ifndef LISTORA_TEXT_TEXT_RULES_H_
#define LISTORA_TEXT_TEXT_RULES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace listora {

// Removes space characters (code 32) from the end; tabs and NULs stay. Inline, as these and
// the column and case rules below run several times for every line of a listing.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}
// Removes space characters from both ends.
inline std::string_view TrimBlanks(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return TrimTrailingBlanks(text.substr(first));
}

// Upper-cases the letters a to z only; every other byte is kept as it is.
std::string UpperCase(std::string_view text);
inline char UpperCaseByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// Whether UpperCase(text) == upper, without making the upper-cased copy.
bool UpperCasedEquals(std::string_view text, std::string_view upper);

// The bytes of `text` from column `first` to column `last` (columns count from 1); a part that
// reaches past the end is shortened and one that starts past it is empty.
inline std::string_view Columns(std::string_view text, size_t first, size_t last) {
  if (first == 0 || first > text.size() || last < first) return {};
  return text.substr(first - 1, last - first + 1);
}
inline std::string_view ColumnsFrom(std::string_view text, size_t first) {
  if (first == 0 || first > text.size()) return {};
  return text.substr(first - 1);
}

// Blanks appended until the next byte would go to `column` (from 1); none when it is passed.
void PadToColumn(std::string& line, size_t column);

// A text field of a fixed record: the bytes before its first NUL, or all of them.
std::string_view EndAtNul(std::string_view field);

// The unsigned 16-bit number at `offset`, less significant byte first; missing bytes are 0.
int64_t LittleEndian16(std::string_view bytes, size_t offset);

}  // namespace listora

#endif  // LISTORA_TEXT_TEXT_RULES_H_
