#include "text/text_lines.h"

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

std::string TextLineReader::ReadLine(FailurePoint point) {
  if (!HasLine()) throw Failure(kInputPastEnd, point);
  std::string line;
  while (!bytes_.AtEnd()) {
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
    if (c != 0) line.push_back(c);
  }
  return line;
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

void TextLineWriter::Flush() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  sink_.WriteBytes(bytes);
}

void TextLineWriter::MaybeFlush() {
  if (pending_.size() >= kFlushThreshold) Flush();
}

}  // namespace listora
