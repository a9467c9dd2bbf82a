#include "config/path_list.h"

#include "config/setup_hints.h"
#include "host/file_streams.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr size_t kReadSize = 64 * 1024;

}  // namespace

bool PathList::Holds(FileSystem& fs, std::string_view upper_path) {
  const bool unchanged = Unchanged(fs);
  if (!unchanged) ReadBytes(fs);
  const std::string_view bytes(buffer_.data(), size_);
  if (has_parsed_ && (unchanged || bytes == parsed_)) {
    if (!lines_built_) TakeApart();
    return lines_.contains(std::string(upper_path));
  }
  // A list seen for the first time, or changed, is searched line by line in place: only a list
  // that stays the same is worth taking apart.
  parsed_ = bytes;
  has_parsed_ = true;
  lines_built_ = false;
  MemorySource source(bytes);
  TextLineReader reader(source);
  for (int number = 1; reader.HasLine(); ++number) {
    const std::string_view line = reader.NextLine();
    if (blanks_to_) CheckBlanks(number, line);
    if (UpperCasedEquals(LineOf(line), upper_path)) return true;
  }
  return false;
}

bool PathList::Unchanged(FileSystem& fs) const {
  // A change stamped at the moment the reading began may have come after it.
  if (!version_ || version_->changed >= read_at_) return false;
  const std::optional<HostIdentity> now = fs.IdentityOf(path_);
  return now && *now == *version_;
}

void PathList::ReadBytes(FileSystem& fs) {
  // Known only once the reading is whole: a reading cut short by a failure is no version.
  version_.reset();
  read_at_ = fs.ChangeClock();
  ByteFileReader file(fs, path_, role_);
  const std::optional<HostIdentity> version = file.Identity();
  size_ = 0;
  for (;;) {
    // The buffer only grows, so that reading the list again costs no clearing of it.
    if (buffer_.size() < size_ + kReadSize) buffer_.resize(size_ + kReadSize);
    const size_t count = file.ReadAt(size_, std::span<char>(buffer_.data() + size_, kReadSize));
    size_ += count;
    if (count == 0) break;
  }
  version_ = version;
}

std::string_view PathList::LineOf(std::string_view line) const {
  return form_ == LineForm::kTrimmed ? TrimBlanks(line) : line;
}

void PathList::TakeApart() {
  lines_.clear();
  MemorySource source(parsed_);
  TextLineReader reader(source);
  for (int number = 1; reader.HasLine(); ++number) {
    const std::string_view line = reader.NextLine();
    if (blanks_to_) CheckBlanks(number, line);
    lines_.insert(UpperCase(LineOf(line)));
  }
  lines_built_ = true;
}

void PathList::CheckBlanks(int line_number, std::string_view line) {
  if (form_ != LineForm::kAsWritten || line.empty()) return;
  if (line.front() != ' ' && line.back() != ' ') return;
  WarnOfBlankAroundMembersLine(path_, line_number, line, *blanks_to_);
  blanks_to_ = nullptr;
}

}  // namespace listora
