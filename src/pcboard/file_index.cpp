#include "pcboard/file_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "host/failure.h"
#include "host/file_streams.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr int64_t kRecordsStart = 128;
constexpr int64_t kNameRecordSize = 13;
constexpr size_t kNameLength = FileIndex::kNameLength;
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
  high >>= 8 * (16 - kNameLength);
  uint64_t hash = low * 0x9E3779B97F4A7C15ULL ^ high * 0xC2B2AE3D27D4EB4FULL;
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ULL;
  return hash ^ (hash >> 32);
}

// IndexKey into a fixed buffer, for the only keys a stored name can equal: 11 bytes long.
bool ElevenByteKeyByBytes(std::string_view name, std::array<char, kNameLength>& key) {
  const std::string_view trimmed = TrimBlanks(name);
  // A name field is 12 bytes: a plain loop finds its dot sooner than a library search.
  size_t dot = 0;
  while (dot < trimmed.size() && trimmed[dot] != '.') ++dot;
  if (dot == trimmed.size()) dot = std::string_view::npos;
  const std::string_view base = trimmed.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : trimmed.substr(dot + 1);
  const size_t base_width =
      dot == std::string_view::npos ? base.size() : std::max<size_t>(8, base.size());
  if (base_width + extension.size() != kNameLength) return false;
  size_t next = 0;
  for (const char c : base) key[next++] = UpperCaseByte(c);
  while (next < base_width) key[next++] = ' ';
  for (const char c : extension) key[next++] = UpperCaseByte(c);
  return true;
}

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of every byte of `word` that is not 0 (exactly: no carry crosses a byte).
uint64_t NonZeroBytes(uint64_t word) {
  return (((word & ~kHighBits) + ~kHighBits) | word) & kHighBits;
}

// The letters a to z of `word` upper-cased; every byte is below 128.
uint64_t UpperCaseWord(uint64_t word) {
  const uint64_t from_a = (word + kOnes * (0x80 - 'a')) & kHighBits;
  const uint64_t past_z = (word + kOnes * (0x80 - 'z' - 1)) & kHighBits;
  return word - ((from_a & ~past_z) >> 2);
}

// The low `bytes` bytes of a word set (0 to 8).
uint64_t LowBytes(size_t bytes) {
  return bytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
}

// ElevenByteKeyByBytes for a whole 12-byte field of bytes below 128 that starts with no blank, as
// nearly every entry's is, worked out in two words without a branch per byte: the key is kept
// as the words at 0 and 3 that the hash and the compares read, so that they read it at once.
bool ElevenByteKeyOfField(std::string_view field, std::array<char, kNameLength>& key) {
  uint64_t low;   // bytes 0-7
  uint64_t high;  // bytes 4-11
  std::memcpy(&low, field.data(), 8);
  std::memcpy(&high, field.data() + 4, 8);
  const uint64_t tail = high >> 32;  // bytes 8-11
  const uint64_t blanks = kOnes * ' ';
  const uint64_t dots = kOnes * '.';
  const uint64_t kept_low = NonZeroBytes(low ^ blanks);
  const uint64_t kept_tail = NonZeroBytes(tail ^ blanks) & LowBytes(4);
  const size_t size = kept_tail != 0 ? 8 + (63 - std::countl_zero(kept_tail)) / 8 + 1
                                     : (63 - std::countl_zero(kept_low)) / 8 + 1;
  const uint64_t dots_low = ~NonZeroBytes(low ^ dots) & kHighBits;
  const uint64_t dots_tail = ~NonZeroBytes(tail ^ dots) & kHighBits & LowBytes(4);
  uint64_t key_low = low;
  uint64_t key_tail;  // bytes 8-10 of the key
  if (dots_low == 0 && dots_tail == 0) {
    if (size != kNameLength) return false;
    key_tail = tail & LowBytes(3);
  } else {
    const size_t dot =
        dots_low != 0 ? std::countr_zero(dots_low) / 8 : 8 + std::countr_zero(dots_tail) / 8;
    if (dot <= 8) {
      // The base padded with blanks to 8, then the 3 bytes after the dot.
      if (size != dot + 4) return false;
      key_low = (low & LowBytes(dot)) | (blanks & ~LowBytes(dot));
      key_tail = (dot + 1 < 4 ? low >> (8 * (dot + 1)) : high >> (8 * (dot + 1 - 4))) & LowBytes(3);
    } else {
      // The dot dropped from bytes 8 to 11.
      if (size != kNameLength + 1) return false;
      const size_t at = dot - 8;
      key_tail = ((tail & LowBytes(at)) | ((tail >> 8) & ~LowBytes(at))) & LowBytes(3);
    }
  }
  key_low = UpperCaseWord(key_low);
  key_tail = UpperCaseWord(key_tail);
  const uint64_t key_high = (key_low >> 24) | (key_tail << 40);
  std::memcpy(key.data(), &key_low, 8);
  std::memcpy(key.data() + kNameLength - 8, &key_high, 8);
  return true;
}

bool ElevenByteKey(std::string_view name, std::array<char, kNameLength>& key) {
  if constexpr (std::endian::native == std::endian::little) {
    if (name.size() == kNameLength + 1 && name[0] != ' ') {
      uint64_t low;
      uint64_t high;
      std::memcpy(&low, name.data(), 8);
      std::memcpy(&high, name.data() + 4, 8);
      if (((low | high) & kHighBits) == 0) return ElevenByteKeyOfField(name, key);
    }
  }
  return ElevenByteKeyByBytes(name, key);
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
  std::stable_sort(records_by_name_.begin(), records_by_name_.end(),
                   [&](uint32_t a, uint32_t b) { return name_of(a) < name_of(b); });

  size_t names_count = 0;
  for (uint32_t i = 0; i < end; ++i) {
    if (i == 0 || name_of(records_by_name_[i]) != name_of(records_by_name_[i - 1])) ++names_count;
  }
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
      entry.path_number = PathNumberOf(records_by_name_[first]);
      entry.path = SpanOfPath(entry.path_number);
    } else {
      entry.kind = Slot::kSeveralRecords;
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

const FileIndex::Slot* FileIndex::FindName(const std::array<char, kNameLength>& key,
                                           uint64_t hash) const {
  for (size_t slot = hash & (slots_.size() - 1); slots_[slot].kind != Slot::kFree;
       slot = (slot + 1) & (slots_.size() - 1)) {
    if (SameName(slots_[slot].name, key)) return &slots_[slot];
  }
  return nullptr;
}

void FileIndex::Prefetch(std::string_view name_field) {
  const UpcomingKey& before = upcoming_[(next_upcoming_ + upcoming_.size() - 2) % upcoming_.size()];
  if (before.known && before.has_key) {
    const Slot* found = FindName(before.key, before.hash);
    if (found != nullptr && found->kind == Slot::kOneRecord) {
      const std::string_view path = PathRecord(found->path_number);
      if (!path.empty()) __builtin_prefetch(path.data());
    }
  }
  UpcomingKey& upcoming = upcoming_[next_upcoming_];
  next_upcoming_ = (next_upcoming_ + 1) % upcoming_.size();
  upcoming.known = name_field.size() <= UpcomingKey::kFieldLength;
  if (!upcoming.known) return;
  name_field.copy(upcoming.field.data(), name_field.size());
  upcoming.field_size = name_field.size();
  upcoming.has_key = ElevenByteKey(name_field, upcoming.key);
  if (!upcoming.has_key) return;
  upcoming.hash = HashName(upcoming.key);
  __builtin_prefetch(&slots_[upcoming.hash & (slots_.size() - 1)]);
}

std::string_view FileIndex::LookupFileLocation(std::string_view name_field) const {
  std::array<char, kNameLength> made_key;
  const std::array<char, kNameLength>* key = &made_key;
  uint64_t hash = 0;
  if (const UpcomingKey* upcoming = FindUpcoming(name_field)) {
    if (!upcoming->has_key) return {};
    key = &upcoming->key;
    hash = upcoming->hash;
  } else {
    if (!ElevenByteKey(name_field, made_key)) return {};
    hash = HashName(made_key);
  }
  const RecordRange range = RangeForKey(std::string_view(key->data(), kNameLength), header_);
  if (range.count <= 0) return {};
  const Slot* found = FindName(*key, hash);
  if (found == nullptr) return {};
  uint32_t record = found->value;
  if (found->kind == Slot::kSeveralRecords) {
    // The first record of that name within the range, as a search in file order finds it.
    const NameGroup& group = groups_[found->value];
    const auto first = records_by_name_.begin() + group.first;
    const auto last = first + group.count;
    const auto in_range = std::lower_bound(first, last, range.first);
    if (in_range == last) return {};
    record = *in_range;
  }
  if (record < range.first || record >= range.first + range.count) return {};
  if (found->kind == Slot::kOneRecord) return PathText(found->path_number, found->path);
  const uint16_t path_number = PathNumberOf(record);
  return PathText(path_number, SpanOfPath(path_number));
}

const FileIndex::UpcomingKey* FileIndex::FindUpcoming(std::string_view name_field) const {
  if (name_field.size() > UpcomingKey::kFieldLength) return nullptr;
  uint64_t words[2] = {0, 0};
  if (name_field.size() == UpcomingKey::kFieldLength) {
    std::memcpy(&words[0], name_field.data(), 8);
    std::memcpy(&words[1], name_field.data() + 4, 8);
  }
  for (const UpcomingKey& upcoming : upcoming_) {
    if (!upcoming.known || upcoming.field_size != name_field.size()) continue;
    if (name_field.size() != UpcomingKey::kFieldLength) {
      if (name_field == std::string_view(upcoming.field.data(), upcoming.field_size)) {
        return &upcoming;
      }
      continue;
    }
    // A whole field, as nearly every entry has: two word compares, the second overlapping.
    uint64_t low;
    uint64_t high;
    std::memcpy(&low, upcoming.field.data(), 8);
    std::memcpy(&high, upcoming.field.data() + 4, 8);
    if (((low ^ words[0]) | (high ^ words[1])) == 0) return &upcoming;
  }
  return nullptr;
}

std::string_view FileIndex::PathRecord(uint16_t path_number) const {
  return ImageBytes(image_,
                    static_cast<uint64_t>(kRecordsStart + kNameRecordSize * header_.NameCount +
                                          kPathRecordSize * int64_t{path_number}),
                    kPathRecordSize);
}

FileIndex::PathSpan FileIndex::SpanOfPath(uint16_t path_number) const {
  const std::string_view record = PathRecord(path_number);
  // A record cut short by the end of the file ends there: the bytes past it count as NUL.
  const std::string_view text = record.substr(0, record.find('\0'));
  if (text.size() == kPathRecordSize) return {0, PathSpan::kNoEnd};
  const std::string_view trimmed = TrimBlanks(text);
  return {static_cast<uint8_t>(trimmed.data() - text.data()), static_cast<uint8_t>(trimmed.size())};
}

std::string_view FileIndex::PathText(uint16_t path_number, PathSpan span) const {
  if (span.size == PathSpan::kNoEnd) {
    throw Failure(kInvalidArgument, FailurePoint::kEndOfPathRecord, {},
                  "path record " + std::to_string(path_number) + " has no NUL in its " +
                      std::to_string(kPathRecordSize) + " bytes");
  }
  return PathRecord(path_number).substr(span.start, span.size);
}

std::string_view IndexFileLocator::LookupFileLocation(std::string_view name_field) {
  if (!index_) {
    const auto file = fs_.OpenForReading(index_file_, FailurePoint::kOpenIndexForLookup);
    const uint64_t length =
        std::min(file->Length(FailurePoint::kIndexLength), FileIndex::ReachableBytes(header_));
    index_.emplace(header_, ReadPadded(*file, 0, length, FailurePoint::kReadIndexForLookup));
  }
  return index_->LookupFileLocation(name_field);
}

}  // namespace listora
