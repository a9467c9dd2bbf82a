#include "pcboard/file_index.h"

#include <algorithm>

#include "host/failure.h"
#include "host/file_streams.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr int64_t kRecordsStart = 128;
constexpr int64_t kNameRecordSize = 13;
constexpr size_t kNameLength = 11;
constexpr int64_t kPathRecordSize = 64;
constexpr int64_t kLastPathNumber = 65535;
constexpr size_t kHeaderSize = 56;

// Every range a look-up can choose, for the letters and for everything else.
std::vector<RecordRange> AllRanges(const IndexHeader& header) {
  std::vector<RecordRange> ranges;
  ranges.push_back(RangeForKey("@", header));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    ranges.push_back(RangeForKey(std::string_view(&letter, 1), header));
  }
  return ranges;
}

int64_t LastReachableRecord(const IndexHeader& header) {
  int64_t end = 0;
  for (const RecordRange& range : AllRanges(header)) {
    if (range.count > 0) end = std::max(end, range.first + range.count);
  }
  return end;
}

uint64_t RecordStart(int64_t record) {
  return static_cast<uint64_t>(kRecordsStart + kNameRecordSize * record);
}

}  // namespace

IndexHeader ParseIndexHeader(std::string_view bytes) {
  IndexHeader header;
  header.NameCount = LittleEndian16(bytes, 0);
  for (size_t k = 1; k <= 27; ++k) header.LetterTable[k] = LittleEndian16(bytes, 2 * k);
  return header;
}

IndexHeader LoadIndexHeader(FileSystem& fs, std::string_view index_file) {
  const auto file = fs.OpenForReading(index_file, FailurePoint::kOpenIndexHeader);
  return ParseIndexHeader(ReadPadded(*file, 0, kHeaderSize, FailurePoint::kReadIndexHeader));
}

std::string IndexKey(std::string_view name) {
  const std::string upper = UpperCase(TrimBlanks(name));
  const size_t dot = upper.find('.');
  if (dot == std::string::npos) return upper;
  std::string key = upper.substr(0, dot);
  if (key.size() < 8) key.append(8 - key.size(), ' ');
  key.append(upper, dot + 1);
  return key;
}

RecordRange RangeForKey(std::string_view key, const IndexHeader& header) {
  const int64_t c = key.empty() ? -64 : static_cast<unsigned char>(key[0]) - 64;
  const auto& table = header.LetterTable;
  if (c >= 1 && c <= 25) return {table[c], table[c + 1] - table[c]};
  if (c == 26) return {table[26], header.NameCount - table[26]};
  return {0, table[1]};
}

uint64_t FileIndex::ReachableBytes(const IndexHeader& header) {
  const int64_t names_end = kRecordsStart + kNameRecordSize * LastReachableRecord(header);
  const int64_t paths_end =
      kRecordsStart + kNameRecordSize * header.NameCount + kPathRecordSize * (kLastPathNumber + 1);
  return static_cast<uint64_t>(std::max(names_end, paths_end));
}

FileIndex::FileIndex(const IndexHeader& header, std::string image)
    : header_(header), image_(std::move(image)) {
  const int64_t end = LastReachableRecord(header_);
  for (int64_t record = 0; record < end; ++record) {
    records_by_name_[ImageBytes(RecordStart(record), kNameLength)].push_back(record);
  }
}

std::string FileIndex::ImageBytes(uint64_t start, size_t length) const {
  std::string bytes(length, '\0');
  if (start < image_.size()) {
    image_.copy(bytes.data(), std::min<uint64_t>(length, image_.size() - start), start);
  }
  return bytes;
}

std::string FileIndex::LookupFileLocation(std::string_view name_field) const {
  const std::string key = IndexKey(name_field);
  if (key.size() != kNameLength) return {};
  const RecordRange range = RangeForKey(key, header_);
  if (range.count <= 0) return {};
  const auto found = records_by_name_.find(key);
  if (found == records_by_name_.end()) return {};
  const std::vector<int64_t>& records = found->second;
  const auto record = std::lower_bound(records.begin(), records.end(), range.first);
  if (record == records.end() || *record >= range.first + range.count) return {};

  const int64_t path_number = LittleEndian16(ImageBytes(RecordStart(*record) + kNameLength, 2), 0);
  const std::string path =
      ImageBytes(static_cast<uint64_t>(kRecordsStart + kNameRecordSize * header_.NameCount +
                                       kPathRecordSize * path_number),
                 kPathRecordSize);
  if (path.find('\0') == std::string::npos) {
    throw Failure(kInvalidArgument, FailurePoint::kEndOfPathRecord);
  }
  return std::string(TrimBlanks(EndAtNul(path)));
}

std::string IndexFileLocator::LookupFileLocation(std::string_view name_field) {
  if (!index_) {
    const auto file = fs_.OpenForReading(index_file_, FailurePoint::kOpenIndexForLookup);
    const uint64_t length =
        std::min(file->Length(FailurePoint::kIndexLength), FileIndex::ReachableBytes(header_));
    index_.emplace(header_, ReadPadded(*file, 0, length, FailurePoint::kReadIndexForLookup));
  }
  return index_->LookupFileLocation(name_field);
}

}  // namespace listora
