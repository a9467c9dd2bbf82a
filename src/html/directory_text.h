#ifndef LISTORA_HTML_DIRECTORY_TEXT_H_
#define LISTORA_HTML_DIRECTORY_TEXT_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "text/byte_stream.h"
#include "text/numbers.h"

namespace listora {

// One directory text (a board's listing of one file directory) read front to back as raw
// bytes. A line holds at most 79 bytes and loses none: a longer text line goes on as the next
// line. CR bytes are dropped and not counted; every other byte, those of 128 and more (code
// page 437 letters and box art) included, is kept as it is.
class DirectoryText {
 public:
  explicit DirectoryText(ByteSource& source) : bytes_(source) {}

  // Passes over the first SkipLines lines (LF bytes), with no length limit. A SkipLines that
  // is negative or not whole is never reached, so the whole text is passed over.
  void SkipHeaderLines(Number skip_lines);
  // Whether SkipHeaderLines stops after `skip_lines` lines: a whole number of 0 or more.
  static bool CountsHeaderLines(Number skip_lines);
  // The next line, valid until the next call of any of these.
  std::string_view ReadDirectoryLine();
  bool AtEndOfText() { return bytes_.AtEnd(); }

  static constexpr size_t kLineLimit = 79;

 private:
  BufferedBytes bytes_;
  std::array<char, kLineLimit> line_;
};

}  // namespace listora

#endif  // LISTORA_HTML_DIRECTORY_TEXT_H_
