#include "config/path_list.h"

#include <memory>

#include "text/byte_stream.h"
#include "text/text_lines.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr size_t kReadSize = 64 * 1024;

}  // namespace

bool PathList::Holds(FileSystem& fs, std::string_view upper_path) {
  ReadBytes(fs);
  if (has_parsed_ && bytes_ == parsed_) {
    if (!lines_built_) TakeApart();
    return lines_.contains(std::string(upper_path));
  }
  // A list seen for the first time, or changed, is searched line by line in place: only a list
  // that stays the same is worth taking apart.
  parsed_ = bytes_;
  has_parsed_ = true;
  lines_built_ = false;
  MemorySource source(bytes_);
  TextLineReader reader(source);
  while (reader.HasLine()) {
    if (UpperCasedEquals(LineOf(reader.NextLine(read_point_)), upper_path)) return true;
  }
  return false;
}

void PathList::ReadBytes(FileSystem& fs) {
  const std::unique_ptr<ReadableFile> file = fs.OpenForReading(path_, open_point_);
  bytes_.clear();
  for (;;) {
    const size_t had = bytes_.size();
    bytes_.resize(had + kReadSize);
    const size_t count =
        file->ReadAt(had, std::span<char>(bytes_.data() + had, kReadSize), read_point_);
    bytes_.resize(had + count);
    if (count == 0) break;
  }
}

std::string_view PathList::LineOf(std::string_view line) const {
  return form_ == LineForm::kTrimmed ? TrimBlanks(line) : line;
}

void PathList::TakeApart() {
  lines_.clear();
  MemorySource source(parsed_);
  TextLineReader reader(source);
  while (reader.HasLine()) lines_.insert(UpperCase(LineOf(reader.NextLine(read_point_))));
  lines_built_ = true;
}

}  // namespace listora
