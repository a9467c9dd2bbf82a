#include "text/text_lines.h"

#include <algorithm>

#include "base/failure.h"

namespace listora {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;
constexpr size_t kFlushThreshold = 64 * 1024;

// How far ahead of the lines read the buffer is searched for NUL and Ctrl-Z at a time.
constexpr size_t kSearchStep = 4096;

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

size_t TextLineReader::FirstNulOrCtrlZ(std::string_view window, size_t limit) {
  const char* start = window.data();
  if (searched_fill_ != bytes_.fills() || (nul_or_ctrl_z_ != nullptr && nul_or_ctrl_z_ < start)) {
    searched_fill_ = bytes_.fills();
    nul_or_ctrl_z_ = nullptr;
    searched_ = start;
  }
  // The line ends read may lie past the bytes searched (an empty line needs no search).
  searched_ = std::max(searched_, start);
  const char* window_end = start + window.size();
  while (nul_or_ctrl_z_ == nullptr && searched_ < start + limit) {
    const std::string_view part(searched_,
                                std::min(kSearchStep, static_cast<size_t>(window_end - searched_)));
    const size_t at = std::min(part.find('\0'), part.find(kEndOfFile));
    if (at != std::string_view::npos) {
      nul_or_ctrl_z_ = searched_ + at;
      searched_ = nul_or_ctrl_z_;
    } else {
      searched_ += part.size();
    }
  }
  if (nul_or_ctrl_z_ != nullptr && nul_or_ctrl_z_ < start + limit) {
    return static_cast<size_t>(nul_or_ctrl_z_ - start);
  }
  return std::string_view::npos;
}

std::string_view TextLineReader::NextLine() {
  if (!HasLine()) return {};
  line_.clear();
  while (!bytes_.AtEnd()) {
    const std::string_view window = bytes_.Window();
    const size_t end = window.find(kCarriageReturn);
    const size_t nul_or_ctrl_z = FirstNulOrCtrlZ(window, std::min(end, window.size()));
    const size_t stop = nul_or_ctrl_z != std::string_view::npos ? nul_or_ctrl_z : end;
    if (stop == std::string_view::npos) {
      line_.append(window);
      bytes_.Skip(window.size());
      continue;
    }
    if (window[stop] == kCarriageReturn && line_.empty() && stop + 1 < window.size() &&
        window[stop + 1] != '\0') {
      // The whole line lies in the buffer, and so does the byte after its CR.
      bytes_.Skip(window[stop + 1] == kLineFeed ? stop + 2 : stop + 1);
      return window.substr(0, stop);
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
  // Emptied however the write ends, so that a failing write is not written again by the
  // destructor; the buffer keeps its room for the next lines.
  struct EmptiedAfter {
    std::string& bytes;
    ~EmptiedAfter() { bytes.clear(); }
  } emptied{pending_};
  sink_.WriteBytes(pending_);
}

void TextLineWriter::MaybeFlush() {
  if (pending_.size() >= kFlushThreshold) Flush();
}

}  // namespace listora
