#ifndef LISTORA_PCBOARD_FILE_INDEX_H_
#define LISTORA_PCBOARD_FILE_INDEX_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace listora {

// The header of the board's file-location index: how many 13-byte name records it has and,
// for each letter A to Z, the number of the first record whose name begins with it.
struct IndexHeader {
  int64_t NameCount = 0;
  std::array<int64_t, 41> LetterTable{};  // entries 1 to 27 are loaded
};

// The first 56 bytes of the index (missing bytes read as 0).
IndexHeader ParseIndexHeader(std::string_view bytes);

// Opens the index named by IndexFile and reads its header ("BBS INDEX file not found" when it
// is missing).
IndexHeader LoadIndexHeader(FileSystem& fs, std::string_view index_file);

// The search form of a file name: upper-cased and trimmed; a name with a dot becomes its base
// padded with blanks to 8 characters followed by everything after the first dot.
std::string IndexKey(std::string_view name);

// The records searched for a key: those of its first letter's range.
struct RecordRange {
  int64_t first = 0;
  int64_t count = 0;
};
RecordRange RangeForKey(std::string_view key, const IndexHeader& header);

// Answers where a file lies, from an image of the index held in memory. Each look-up gives
// what a search of the key's letter range in file order would give, without walking it: the
// names are hashed once, and the records of one name are kept in file order.
class FileIndex {
 public:
  // The bytes of a stored name, and so of the only keys that can equal one.
  static constexpr size_t kNameLength = 11;

  // `image` is the index file from its first byte, at least as far as any range or path
  // record can reach (bytes past its end count as NUL).
  FileIndex(const IndexHeader& header, std::string image);

  // The number of bytes of the file a look-up can ever read.
  static uint64_t ReachableBytes(const IndexHeader& header);

  // The directory of the file named by the name field, trimmed, or "" when the index does not
  // know it; valid as long as the index. A path record without a NUL has no end (error 5).
  std::string_view LookupFileLocation(std::string_view name_field) const;
  // Starts bringing the look-up of a name field about to be asked for into the cache: a look-up
  // costs two memory reads that no cache holds (its name, then its path), unless they were
  // asked for ahead. Each call starts the name's read, and the path read of the name given two
  // calls before, whose name is at hand by then; the keys made are kept for the look-ups.
  void Prefetch(std::string_view name_field);

 private:
  // Where the trimmed text of a path record lies within it, found once for every name.
  struct PathSpan {
    static constexpr uint8_t kNoEnd = 255;  // a record without a NUL
    uint8_t start = 0;
    uint8_t size = 0;
  };
  // One distinct name, in an open-addressing table by its hash. Most names are stored once, so
  // their record and path number stand in the slot itself and a look-up touches one slot.
  struct Slot {
    enum Kind : uint8_t { kFree, kOneRecord, kSeveralRecords };
    std::array<char, kNameLength> name{};
    Kind kind = kFree;
    uint32_t value = 0;        // the record, or the group of several records
    uint16_t path_number = 0;  // of the one record
    PathSpan path;             // of the one record
  };
  // The records that share one name: positions in records_by_name_, in file order.
  struct NameGroup {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  // The key of a name field prefetched, so that its look-up, which comes soon, need not make
  // the key and its hash again.
  struct UpcomingKey {
    static constexpr size_t kFieldLength = 12;
    bool known = false;  // whether the fields below hold a field and its key
    std::array<char, kFieldLength> field{};
    size_t field_size = 0;
    bool has_key = false;
    std::array<char, kNameLength> key{};
    uint64_t hash = 0;
  };

  const UpcomingKey* FindUpcoming(std::string_view name_field) const;
  std::string_view PathRecord(uint16_t path_number) const;
  PathSpan SpanOfPath(uint16_t path_number) const;
  // The trimmed text of a path record, up to its first NUL; one without an end is a failure.
  std::string_view PathText(uint16_t path_number, PathSpan span) const;
  uint16_t PathNumberOf(uint32_t record) const;
  const Slot* FindName(const std::array<char, kNameLength>& key, uint64_t hash) const;

  IndexHeader header_;
  std::string image_;
  std::vector<Slot> slots_;
  std::vector<NameGroup> groups_;
  std::vector<uint32_t> records_by_name_;  // record numbers by name, each name's in file order
  std::array<UpcomingKey, 4> upcoming_{};  // the last ones prefetched, by turns
  size_t next_upcoming_ = 0;
};

// The source of file locations for the entry formatter.
class FileLocator {
 public:
  virtual ~FileLocator() = default;
  // The trimmed directory of the file, or ""; valid until the next look-up.
  virtual std::string_view LookupFileLocation(std::string_view name_field) = 0;
  // A hint: the name field likely to be looked up next. It changes no answer.
  virtual void Prefetch(std::string_view /*name_field*/) {}
};

// Reads the index into memory at the first look-up of the run.
class IndexFileLocator : public FileLocator {
 public:
  IndexFileLocator(FileSystem& fs, std::string index_file, const IndexHeader& header)
      : fs_(fs), index_file_(std::move(index_file)), header_(header) {}

  std::string_view LookupFileLocation(std::string_view name_field) override;
  void Prefetch(std::string_view name_field) override {
    if (index_) index_->Prefetch(name_field);
  }

 private:
  FileSystem& fs_;
  std::string index_file_;
  IndexHeader header_;
  std::optional<FileIndex> index_;
};

}  // namespace listora

#endif  // LISTORA_PCBOARD_FILE_INDEX_H_
