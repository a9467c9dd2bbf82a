#include "html/directory_text.h"

namespace listora {
namespace {

constexpr int kLineLimit = 79;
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
  int counter = 0;
  while (!bytes_.AtEnd()) {
    char byte = bytes_.Next();
    ++counter;
    if (counter > kLineLimit) byte = kLineFeed;
    if (byte == kLineFeed) break;
    if (byte == kCarriageReturn) continue;
    if (static_cast<unsigned char>(byte) >= 128) byte = '*';
    line.push_back(byte);
  }
  return line;
}

}  // namespace listora
