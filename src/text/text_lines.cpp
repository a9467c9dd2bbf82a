#include "text/text_lines.h"

#include <algorithm>

#include "host/failure.h"

namespace listora {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;
constexpr size_t kFlushThreshold = 64 * 1024;

}  // namespace

void TextLineReader::SkipNuls() {
  while (!bytes_.AtEnd() && bytes_.Peek() == 0) bytes_.Next();
}

bool TextLineReader::HasLine() {
  if (ended_) return false;
  SkipNuls();
  if (bytes_.AtEnd()) return false;
  if (bytes_.Peek() == kEndOfFile) {
    ended_ = true;
    return false;
  }
  return true;
}

size_t TextLineReader::SpecialIn(std::string_view window) {
  // NUL and Ctrl-Z are rare: the buffer is searched for them once, not line by line.
  if (special_ == nullptr || special_fill_ != bytes_.fills() || special_ < window.data()) {
    const size_t nul = window.find('\0');
    const size_t end_of_file = window.find(kEndOfFile);
    special_ = window.data() + std::min({nul, end_of_file, window.size()});
    special_fill_ = bytes_.fills();
  }
  return static_cast<size_t>(special_ - window.data());
}

std::string_view TextLineReader::NextLine(FailurePoint point) {
  if (!HasLine()) throw Failure(kInputPastEnd, point);
  line_.clear();
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    const size_t end = window.find(kCarriageReturn);
    const size_t special = SpecialIn(window);
    const size_t stop = std::min(end, special == window.size() ? std::string_view::npos : special);
    if (stop == std::string_view::npos) {
      line_.append(window);
      bytes_.Skip(window.size());
      continue;
    }
    if (stop == end && line_.empty() && end + 1 < window.size() && window[end + 1] != '\0') {
      // The whole line lies in the buffer, and so does the byte after its CR.
      bytes_.Skip(window[end + 1] == kLineFeed ? end + 2 : end + 1);
      return window.substr(0, end);
    }
    line_.append(window.substr(0, stop));
    bytes_.Skip(stop);
    const char c = bytes_.Peek();
    if (c == kEndOfFile) {
      ended_ = true;
      break;
    }
    bytes_.Next();
    if (c == kCarriageReturn) {
      SkipNuls();
      if (!bytes_.AtEnd() && bytes_.Peek() == kLineFeed) bytes_.Next();
      break;
    }
  }
  return line_;
}

TextLineWriter::~TextLineWriter() {
  try {
    Flush();
  } catch (const Failure&) {
    // A stopped run keeps what reached the file; nothing more can be reported here.
  }
}

void TextLineWriter::Write(std::string_view text) {
  pending_.append(text);
  column_ += text.size();
  MaybeFlush();
}

void TextLineWriter::WriteLine(std::string_view text) {
  pending_.append(text);
  pending_.append("\r\n");
  column_ = 1;
  MaybeFlush();
}

void TextLineWriter::PadToColumn(size_t column) {
  if (column_ < column) {
    pending_.append(column - column_, ' ');
    column_ = column;
  }
}

void TextLineWriter::EndLine() {
  pending_.append("\r\n");
  column_ = 1;
  MaybeFlush();
}

void TextLineWriter::Flush() {
  if (pending_.empty()) return;
  // Cleared before the write, so that a failing write is not written again by the destructor.
  const std::string_view bytes = pending_;
  try {
    sink_.WriteBytes(bytes);
  } catch (...) {
    pending_.clear();
    throw;
  }
  pending_.clear();
}

void TextLineWriter::MaybeFlush() {
  if (pending_.size() >= kFlushThreshold) Flush();
}

}  // namespace listora
