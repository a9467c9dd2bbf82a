/*
 * Answers which directory a file name belongs to, from an index file held in memory. A header
 * gives the record range for a key's first character; the constructor sorts the name records and
 * fills a hash table with one slot per distinct name. A look-up takes an IndexProbe, finds its
 * slot, checks that the record lies in the range, and cuts the directory from the path record.
 * Returned directories are views into the image, so the FileIndex has to outlive them.
 */
#include "pcboard/file_index.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/failure.h"
#include "host/file_streams.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// Layout: 128 bytes, then name records of 13 bytes (11 for the name, 2 for the path number), then
// path records of 64 bytes.
constexpr int64_t kRecordsStart = 128;
constexpr int64_t kNameRecordSize = 13;
constexpr size_t kNameLength = kIndexNameLength;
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
    // A count is the difference of two header values; where they do not rise there is nothing to
    // find and the range sets no end.
    if (range.count > 0) end = std::max(end, range.first + range.count);
  }
  return end;
}

uint64_t RecordStart(int64_t record) {
  return static_cast<uint64_t>(kRecordsStart + kNameRecordSize * record);
}

// The bytes of the file from `start`, at most `length` of them: fewer, or none, where the
// file ends (the missing ones count as NUL).
std::string_view ImageBytes(std::string_view image, uint64_t start, size_t length) {
  if (start >= image.size()) return {};
  return image.substr(start, length);
}

// The 11-byte name, its first 8 bytes and its last 3 mixed into every bit of the hash. The last
// 3 are taken from one 8-byte load: a 3-byte copy is put together in memory first, and the
// load of it waits until that is done.
uint64_t HashName(const std::array<char, kNameLength>& name) {
  uint64_t low;
  uint64_t high;
  std::memcpy(&low, name.data(), 8);
  std::memcpy(&high, name.data() + kNameLength - 8, 8);
  // The load covers bytes 3 to 10; on a little-endian machine, shifting by 8 * (16 - 11) = 40 bits
  // drops bytes 3 to 7, which low has already.
  high >>= 8 * (16 - kNameLength);
  uint64_t hash = low * 0x9E3779B97F4A7C15ULL ^ high * 0xC2B2AE3D27D4EB4FULL;
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ULL;
  return hash ^ (hash >> 32);
}

// The IndexKey of a name field, its search form, into `key` when it has the 11 bytes of the
// only keys a stored name can equal; false otherwise.
bool ElevenByteKeyByBytes(std::string_view name, std::array<char, kNameLength>& key) {
  const std::string_view trimmed = TrimBlanks(name);
  // A name field is 12 bytes: a plain loop finds its dot sooner than a library search.
  size_t dot = 0;
  while (dot < trimmed.size() && trimmed[dot] != '.') ++dot;
  if (dot == trimmed.size()) dot = std::string_view::npos;
  const std::string_view base = trimmed.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : trimmed.substr(dot + 1);
  // Only a name with a dot has its base widened to 8: A.TXT gives 8 + 3 = 11 and is a key, A.C
  // gives 9 and is not. Without a dot, just a name of 11 characters passes.
  const size_t base_width =
      dot == std::string_view::npos ? base.size() : std::max<size_t>(8, base.size());
  if (base_width + extension.size() != kNameLength) return false;
  size_t next = 0;
  for (const char c : base) key[next++] = UpperCaseByte(c);
  while (next < base_width) key[next++] = ' ';
  for (const char c : extension) key[next++] = UpperCaseByte(c);
  return true;
}

// Whether two 11-byte names are equal, in two word compares; the second word overlaps the first.
bool SameName(const std::array<char, kNameLength>& a, const std::array<char, kNameLength>& b) {
  uint64_t a_low;
  uint64_t b_low;
  uint64_t a_high;
  uint64_t b_high;
  std::memcpy(&a_low, a.data(), 8);
  std::memcpy(&b_low, b.data(), 8);
  std::memcpy(&a_high, a.data() + kNameLength - 8, 8);
  std::memcpy(&b_high, b.data() + kNameLength - 8, 8);
  return ((a_low ^ b_low) | (a_high ^ b_high)) == 0;
}

}  // namespace

IndexHeader ParseIndexHeader(std::string_view bytes) {
  IndexHeader header;
  header.NameCount = LittleEndian16(bytes, 0);
  for (size_t k = 1; k <= 27; ++k) header.LetterTable[k] = LittleEndian16(bytes, 2 * k);
  return header;
}

IndexHeader LoadIndexHeader(FileSystem& fs, std::string_view index_file) {
  ByteFileReader file(fs, index_file, ReadRole::kIndexHeader);
  return ParseIndexHeader(file.ReadPadded(0, kHeaderSize));
}

IndexProbe::IndexProbe(std::string_view name_field) {
  has_key = ElevenByteKeyByBytes(name_field, key);
  // hash and key count only when has_key is true; FindName does not test this itself.
  if (has_key) hash = HashName(key);
}

RecordRange RangeForKey(std::string_view key, const IndexHeader& header) {
  // A gives 1 and Z gives 26. Going through unsigned char keeps bytes above 127 positive, and an
  // empty key gets -64; both end in the last case.
  const int64_t c = key.empty() ? -64 : static_cast<unsigned char>(key[0]) - 64;
  const auto& table = header.LetterTable;
  if (c >= 1 && c <= 25) {
    const auto letter = static_cast<size_t>(c);
    // A letter's records end where the next letter's begin: with 10 for B and 25 for C, B has
    // records 10 to 24. Z has no next letter and ends at NameCount.
    return {table[letter], table[letter + 1] - table[letter]};
  }
  if (c == 26) return {table[26], header.NameCount - table[26]};
  return {0, table[1]};
}

uint64_t FileIndex::ReachableBytes(const IndexHeader& header) {
  const int64_t names_end = kRecordsStart + kNameRecordSize * LastReachableRecord(header);
  // Room for all 65536 path numbers: with 100 names this is 128 + 1300 + 4194304 = 4195732 bytes.
  const int64_t paths_end =
      kRecordsStart + kNameRecordSize * header.NameCount + kPathRecordSize * (kLastPathNumber + 1);
  return static_cast<uint64_t>(std::max(names_end, paths_end));
}

FileIndex::FileIndex(const IndexHeader& header, std::string image, std::string path)
    : header_(header), image_(std::move(image)), path_(std::move(path)) {
  const auto end = static_cast<uint32_t>(LastReachableRecord(header_));
  std::string names;  // the 11-byte names of the records, NUL past the end of the file
  names.reserve(size_t{end} * kNameLength);
  for (uint32_t record = 0; record < end; ++record) {
    const std::string_view name = ImageBytes(image_, RecordStart(record), kNameLength);
    names.append(name);
    names.append(kNameLength - name.size(), '\0');
  }
  const auto name_of = [&names](uint32_t record) {
    return std::string_view(names).substr(size_t{record} * kNameLength, kNameLength);
  };
  records_by_name_.resize(end);
  for (uint32_t record = 0; record < end; ++record) records_by_name_[record] = record;
  // Stability matters: records of equal name stay in rising record order, which the binary search
  // in LookupFileLocation depends on.
  std::stable_sort(records_by_name_.begin(), records_by_name_.end(),
                   [&](uint32_t a, uint32_t b) { return name_of(a) < name_of(b); });

  size_t names_count = 0;
  for (uint32_t i = 0; i < end; ++i) {
    if (i == 0 || name_of(records_by_name_[i]) != name_of(records_by_name_[i - 1])) ++names_count;
  }
  // A power of two lets a mask replace the remainder, and at least half of the slots stay free, so
  // a probe for an unknown name comes to an end. 1000 names give 2048 slots.
  size_t capacity = 16;
  while (capacity < 2 * names_count) capacity *= 2;
  slots_.assign(capacity, Slot{});
  for (uint32_t first = 0; first < end;) {
    const std::string_view name = name_of(records_by_name_[first]);
    uint32_t last = first + 1;
    while (last < end && name_of(records_by_name_[last]) == name) ++last;
    Slot entry;
    name.copy(entry.name.data(), kNameLength);
    if (last - first == 1) {
      entry.kind = Slot::kOneRecord;
      entry.value = records_by_name_[first];
      // Worked out once here, so that a look-up of a name with one record need not read its name
      // record. SpanOfPath does not throw, so an unended path record fails only when a look-up
      // reaches it.
      entry.path_number = PathNumberOf(records_by_name_[first]);
      entry.path = SpanOfPath(entry.path_number);
    } else {
      entry.kind = Slot::kSeveralRecords;
      // For several records the value is an index into groups_, not a record number.
      entry.value = static_cast<uint32_t>(groups_.size());
      groups_.push_back({first, last - first});
    }
    size_t slot = HashName(entry.name) & (capacity - 1);
    while (slots_[slot].kind != Slot::kFree) slot = (slot + 1) & (capacity - 1);
    slots_[slot] = entry;
    first = last;
  }
}

uint16_t FileIndex::PathNumberOf(uint32_t record) const {
  const std::string_view bytes = ImageBytes(image_, RecordStart(record) + kNameLength, 2);
  return static_cast<uint16_t>(LittleEndian16(bytes, 0));
}

const FileIndex::Slot* FileIndex::FindName(const IndexProbe& probe) const {
  // Starts at the same slot and steps the same way as the constructor; a free slot means the name
  // is not there.
  for (size_t slot = probe.hash & (slots_.size() - 1); slots_[slot].kind != Slot::kFree;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (SameName(slots_[slot].name, probe.key)) return &slots_[slot];
  }
  return nullptr;
}

void FileIndex::Prefetch(const IndexProbe& probe) const {
  if (probe.has_key) __builtin_prefetch(&slots_[probe.hash & (slots_.size() - 1)]);
}

void FileIndex::PrefetchPath(const IndexProbe& probe) const {
  if (!probe.has_key) return;
  const Slot& slot = slots_[probe.hash & (slots_.size() - 1)];
  // Looks at the first slot alone: a name moved on by a collision gets no prefetch, which costs
  // time but changes no result.
  if (slot.kind != Slot::kOneRecord || !SameName(slot.name, probe.key)) return;
  const std::string_view record = PathRecord(slot.path_number);
  if (slot.path.start < record.size()) __builtin_prefetch(record.data() + slot.path.start);
}

FileLocation FileIndex::LookupFileLocation(const IndexProbe& probe) const {
  if (!probe.has_key) return {};
  const RecordRange range = RangeForKey(std::string_view(probe.key.data(), kNameLength), header_);
  if (range.count <= 0) return {};
  const Slot* found = FindName(probe);
  if (found == nullptr) return {};
  uint32_t record = found->value;
  if (found->kind == Slot::kSeveralRecords) {
    // The first record of that name within the range, as a search in file order finds it.
    const NameGroup& group = groups_[found->value];
    const auto first = records_by_name_.begin() + group.first;
    const auto last = first + group.count;
    // With records 5, 40 and 90 and a range from 30 to 49 this finds 40; with a range from 50 to
    // 69 it finds 90, which the range test below turns away.
    const auto in_range = std::lower_bound(first, last, range.first);
    if (in_range == last) return {};
    record = *in_range;
  }
  if (record < range.first || record >= range.first + range.count) return {};
  const bool one = found->kind == Slot::kOneRecord;
  const uint16_t path_number = one ? found->path_number : PathNumberOf(record);
  const std::string_view directory =
      PathText(path_number, one ? found->path : SpanOfPath(path_number));
  if (directory.empty()) return {};
  return {directory, path_number, static_cast<uint32_t>(found - slots_.data())};
}

std::string_view FileIndex::PathRecord(uint16_t path_number) const {
  // The path records follow NameCount name records: with 100 names, path 2 starts at 128 + 1300 +
  // 128 = 1556.
  return ImageBytes(image_,
                    static_cast<uint64_t>(kRecordsStart + kNameRecordSize * header_.NameCount +
                                          kPathRecordSize * int64_t{path_number}),
                    kPathRecordSize);
}

FileIndex::PathSpan FileIndex::SpanOfPath(uint16_t path_number) const {
  const std::string_view record = PathRecord(path_number);
  // A record cut short by the end of the file ends there: the bytes past it count as NUL.
  const std::string_view text = record.substr(0, record.find('\0'));
  // Only 64 bytes without a NUL have no end; the span marks this instead of throwing.
  if (text.size() == kPathRecordSize) return {0, PathSpan::kNoEnd};
  const std::string_view trimmed = TrimBlanks(text);
  // Offsets within the record, not pointers, so they stay right when the FileIndex is moved. Both
  // are at most 63 and fit in a byte.
  return {static_cast<uint8_t>(trimmed.data() - text.data()), static_cast<uint8_t>(trimmed.size())};
}

std::string_view FileIndex::PathText(uint16_t path_number, PathSpan span) const {
  if (span.size == PathSpan::kNoEnd) {
    throw Failure(kInvalidArgument, FailurePoint::kEndOfPathRecord, path_,
                  "path record " + std::to_string(path_number) + " has no NUL in its " +
                      std::to_string(kPathRecordSize) + " bytes");
  }
  return PathRecord(path_number).substr(span.start, span.size);
}

std::vector<std::string_view> FileIndex::Directories() const {
  std::vector<bool> seen(size_t{kLastPathNumber} + 1);
  std::vector<uint16_t> path_numbers;
  for (const uint32_t record : records_by_name_) {
    // Leaves out a record outside the range of its own first character, since a look-up refuses it
    // too.
    if (!RangeHolds(record)) continue;
    const uint16_t path_number = PathNumberOf(record);
    if (!seen[path_number]) path_numbers.push_back(path_number);
    seen[path_number] = true;
  }
  std::sort(path_numbers.begin(), path_numbers.end());
  std::vector<std::string_view> directories;
  for (const uint16_t path_number : path_numbers) {
    const PathSpan span = SpanOfPath(path_number);
    // Here an unended path is skipped, where PathText would throw.
    if (span.size == PathSpan::kNoEnd || span.size == 0) continue;
    directories.push_back(PathText(path_number, span));
  }
  return directories;
}

bool FileIndex::RangeHolds(uint32_t record) const {
  const std::string_view name = ImageBytes(image_, RecordStart(record), 1);
  const RecordRange range = RangeForKey(name, header_);
  return record >= range.first && record < range.first + range.count;
}

FileIndex LoadFileIndex(FileSystem& fs, std::string_view index_file, const IndexHeader& header) {
  ByteFileReader file(fs, index_file, ReadRole::kIndex);
  const uint64_t length = std::min(file.Length(), FileIndex::ReachableBytes(header));
  return FileIndex(header, file.ReadPadded(0, length), std::string(index_file));
}

FileLocation IndexFileLocator::LookupFileLocation(const IndexProbe& probe) {
  // Loaded at the first look-up and kept. If loading throws, index_ stays empty and the next
  // look-up tries again.
  if (!index_) index_.emplace(LoadFileIndex(fs_, index_file_, header_));
  return index_->LookupFileLocation(probe);
}

}  // namespace listora
