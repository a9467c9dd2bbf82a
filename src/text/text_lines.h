#ifndef LISTORA_TEXT_TEXT_LINES_H_
#define LISTORA_TEXT_TEXT_LINES_H_

#include <string>
#include <string_view>

#include "text/byte_stream.h"

namespace listora {

// Reads a text file by the board's line rule: a line ends at CR, and an LF right after the
// CR belongs to the line end; any other LF is an ordinary byte; NULs are dropped, as if they
// were not in the file at all; Ctrl-Z ends the file; the last line needs no line end.
class TextLineReader {
 public:
  explicit TextLineReader(ByteSource& source) : bytes_(source) {}

  bool HasLine();
  // The next line, valid until the next call; empty when no line is left, which a reader
  // that needs a line asks HasLine() about first (a file too short is its failure to raise).
  std::string_view NextLine();
  std::string ReadLine() { return std::string(NextLine()); }

 private:
  void SkipNuls();
  // Where the first NUL or Ctrl-Z lies among the first `limit` bytes of `window`, or npos. NUL
  // and Ctrl-Z are rare: each fill of the buffer is searched for them once, a few kilobytes at
  // a time as the lines are read, never again line by line.
  size_t FirstNulOrCtrlZ(std::string_view window, size_t limit);

  BufferedBytes bytes_;
  std::string line_;                     // a line that crosses the buffer's end or holds NULs
  bool ended_ = false;                   // a Ctrl-Z was met
  uint64_t searched_fill_ = 0;           // the fill of the buffer searched so far
  const char* searched_ = nullptr;       // searched up to here in it
  const char* nul_or_ctrl_z_ = nullptr;  // the NUL or Ctrl-Z found there, if any
};

// Writes text lines ended by CR LF, with fixed columns reached by blanks. No line is ever
// broken, however long. Output is buffered: Flush() hands it to the sink and reports its
// failures; the destructor flushes what is left and swallows them (it runs while a failure
// is already being reported).
class TextLineWriter {
 public:
  explicit TextLineWriter(ByteSink& sink) : sink_(sink) {}
  ~TextLineWriter();
  TextLineWriter(const TextLineWriter&) = delete;
  TextLineWriter& operator=(const TextLineWriter&) = delete;

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Blanks until the next byte would go to `column` (from 1); none when it is passed already.
  void PadToColumn(size_t column);
  // A whole line built in place: append its text to LineBuffer(), then EndLine().
  std::string& LineBuffer() { return pending_; }
  void EndLine();
  void Flush();

 private:
  void MaybeFlush();

  ByteSink& sink_;
  std::string pending_;
  size_t column_ = 1;
};

}  // namespace listora

#endif  // LISTORA_TEXT_TEXT_LINES_H_
