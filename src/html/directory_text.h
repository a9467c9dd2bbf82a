#ifndef LISTORA_HTML_DIRECTORY_TEXT_H_
#define LISTORA_HTML_DIRECTORY_TEXT_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "text/byte_stream.h"
#include "text/numbers.h"

namespace listora {

// One directory text (a board's listing of one file directory) read front to back as raw
// bytes. A line holds at most 79 bytes and loses none: a longer text line goes on as the next
// line. CR bytes are dropped and not counted; bytes of 128 and more become "*".
class DirectoryText {
 public:
  explicit DirectoryText(ByteSource& source) : bytes_(source) {}

  // Passes over the first SkipLines lines (LF bytes), with no length limit. A SkipLines that
  // is negative or not whole is never reached, so the whole text is passed over.
  void SkipHeaderLines(Number skip_lines);
  // The next line, valid until the next call of any of these.
  std::string_view ReadDirectoryLine();
  bool AtEndOfText() { return bytes_.AtEnd(); }
  // The raw bytes that line `ahead` (1 for the next) begins with, as far as the buffer holds
  // them (at most `count`), taken to start after LF bytes alone: a hint for work to come,
  // which reads nothing.
  std::string_view BytesOfLineAhead(size_t ahead, size_t count);

  static constexpr size_t kLineLimit = 79;

 private:
  // Where a line ahead was found last, so that the call on the next line, asking for one line
  // further, searches one line only.
  struct LineAhead {
    uint64_t fill = 0;  // of the buffer that `start` points into
    uint64_t line = 0;  // the number of the line, counted as lines_read_ is
    const char* start = nullptr;
  };

  BufferedBytes bytes_;
  std::array<char, kLineLimit> line_;
  uint64_t lines_read_ = 0;
  LineAhead line_ahead_;
};

}  // namespace listora

#endif  // LISTORA_HTML_DIRECTORY_TEXT_H_
