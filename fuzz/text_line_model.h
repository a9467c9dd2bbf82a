#ifndef LISTORA_FUZZ_TEXT_LINE_MODEL_H_
#define LISTORA_FUZZ_TEXT_LINE_MODEL_H_

#include <string>
#include <string_view>
#include <vector>

namespace listora::fuzz {

// The lines of a text file by the board's line rule, worked out the plain way for comparison
// with the buffered reader: NULs taken out, the text cut at its first Ctrl-Z, lines ended by
// CR with an LF right after it belonging to the line end; the last line needs no end.
inline std::vector<std::string> TextLinesOf(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == 26) break;
    if (c != 0) text.push_back(c);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\r', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// What one line read by that rule can hold: any bytes but NUL, CR and Ctrl-Z (the bytes from
// the first Ctrl-Z on are cut). Settings and the lines of PCBoard's text files are such texts.
inline std::string AsTextLine(std::string_view bytes) {
  std::string line;
  for (const char c : bytes) {
    if (c == 26) break;
    if (c != 0 && c != '\r') line.push_back(c);
  }
  return line;
}

}  // namespace listora::fuzz

#endif  // LISTORA_FUZZ_TEXT_LINE_MODEL_H_
