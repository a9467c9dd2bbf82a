#include "html/directory_text.h"

namespace listora {
namespace {

constexpr size_t kLineLimit = 79;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

}  // namespace

void DirectoryText::SkipHeaderLines(Number skip_lines) {
  if (skip_lines == 0) return;
  Number skipped = 0;
  while (!bytes_.AtEnd()) {
    if (bytes_.Next() == kLineFeed) skipped += 1;
    if (skipped == skip_lines) return;
  }
}

std::string DirectoryText::ReadDirectoryLine() {
  std::string line;
  while (!bytes_.AtEnd()) {
    if (line.size() == kLineLimit) {
      // A full line takes its own line end with it; any other byte begins the next line.
      const char next = bytes_.Peek();
      if (next != kLineFeed && next != kCarriageReturn) break;
      bytes_.Next();
      if (next == kLineFeed) break;
      continue;
    }
    char byte = bytes_.Next();
    if (byte == kLineFeed) break;
    if (byte == kCarriageReturn) continue;
    if (static_cast<unsigned char>(byte) >= 128) byte = '*';
    line.push_back(byte);
  }
  return line;
}

}  // namespace listora
