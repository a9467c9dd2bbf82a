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
// LetterTable has the fixed room of the run's table, entries 0 to 40; the header's 27 numbers
// fill entries 1 to 27 and the others stay 0. Entry 27 is loaded with the rest, as the header
// lays it out, but no range reads it: the Z range ends at NameCount.
struct IndexHeader {
  int64_t NameCount = 0;
  std::array<int64_t, 41> LetterTable{};
};

// The first 56 bytes of the index (missing bytes read as 0).
IndexHeader ParseIndexHeader(std::string_view bytes);

// Opens the index named by IndexFile and reads its header ("BBS INDEX file not found" when it
// is missing).
IndexHeader LoadIndexHeader(FileSystem& fs, std::string_view index_file);

// The bytes of a stored name, and so of the only keys that can equal one.
constexpr size_t kIndexNameLength = 11;

// A name field made ready for the index: its IndexKey (upper-cased a to z, trimmed; with a dot,
// the base padded with blanks to 8 and then everything after the first dot) when that has the
// 11 bytes a stored name can equal, and the hash that places the key in the index's table.
// A line's probe is made once and serves both the prefetch ahead of the line and its look-up.
struct IndexProbe {
  IndexProbe() = default;
  explicit IndexProbe(std::string_view name_field);

  bool has_key = false;
  std::array<char, kIndexNameLength> key{};
  uint64_t hash = 0;
};

// The records searched for a key: those of its first letter's range.
struct RecordRange {
  int64_t first = 0;
  int64_t count = 0;
};
RecordRange RangeForKey(std::string_view key, const IndexHeader& header);

// A file's directory as the index gives it, and the path record it is read from: the files of
// one directory share the record, so its number stands for the text.
struct FileLocation {
  std::string_view directory;  // trimmed; "" when the index does not know the file
  uint16_t path_number = 0;    // of the record `directory` is read from; 0 with ""
  // The place of the name's IndexKey in the index's table of names, the same for every look-up
  // of the key and different for every other key; 0 with "".
  uint32_t name_slot = 0;
};

// Answers where a file lies, from an image of the index held in memory. Each look-up gives
// what a search of the key's letter range in file order would give, without walking it: the
// names are hashed once, and the records of one name are kept in file order.
class FileIndex {
 public:
  // `image` is the index file from its first byte, at least as far as any range or path
  // record can reach (bytes past its end count as NUL); `path` is the file's DOS path, which
  // a failure of what it holds names.
  FileIndex(const IndexHeader& header, std::string image, std::string path);

  // The number of bytes of the file a look-up can ever read.
  static uint64_t ReachableBytes(const IndexHeader& header);

  // Where the probe's file lies; its directory is valid as long as the index. A path record
  // without a NUL has no end (error 5).
  FileLocation LookupFileLocation(const IndexProbe& probe) const;
  // Starts bringing the table slot that a look-up of `probe` reads first into the cache: a slot
  // is a memory read that no cache holds, which takes longer than the formatting of a line.
  void Prefetch(const IndexProbe& probe) const;
  // The second step, a line or two after Prefetch, once the slot is in the cache: starts
  // bringing in the path record that the slot names, the look-up's other read that no cache
  // holds. Names stored more than once are left to the look-up.
  void PrefetchPath(const IndexProbe& probe) const;
  // The directory of every file a look-up can find, each path record once, in the order of the
  // records; a record without an end is left out.
  std::vector<std::string_view> Directories() const;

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
    std::array<char, kIndexNameLength> name{};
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

  std::string_view PathRecord(uint16_t path_number) const;
  PathSpan SpanOfPath(uint16_t path_number) const;
  // The trimmed text of a path record, up to its first NUL; one without an end is a failure.
  std::string_view PathText(uint16_t path_number, PathSpan span) const;
  uint16_t PathNumberOf(uint32_t record) const;
  // Whether a look-up of the record's name searches the range the record lies in.
  bool RangeHolds(uint32_t record) const;
  const Slot* FindName(const IndexProbe& probe) const;

  IndexHeader header_;
  std::string image_;
  std::vector<Slot> slots_;
  std::vector<NameGroup> groups_;
  std::vector<uint32_t> records_by_name_;  // record numbers by name, each name's in file order
  std::string path_;                       // the index file's DOS path, for its failures
};

// The index named by `index_file` with the header read from it, in memory.
FileIndex LoadFileIndex(FileSystem& fs, std::string_view index_file, const IndexHeader& header);

// The source of file locations for the entry formatter: the index file, read into memory at the
// first look-up of the run.
class IndexFileLocator {
 public:
  IndexFileLocator(FileSystem& fs, std::string index_file, const IndexHeader& header)
      : fs_(fs), index_file_(std::move(index_file)), header_(header) {}

  // Where the file lies; its directory is valid until the next look-up.
  FileLocation LookupFileLocation(const IndexProbe& probe);
  // A hint that `probe` is looked up soon; it changes no answer, and does nothing before the
  // first look-up has read the index.
  void Prefetch(const IndexProbe& probe) const {
    if (index_) index_->Prefetch(probe);
  }
  void PrefetchPath(const IndexProbe& probe) const {
    if (index_) index_->PrefetchPath(probe);
  }

 private:
  FileSystem& fs_;
  std::string index_file_;
  IndexHeader header_;
  std::optional<FileIndex> index_;
};

}  // namespace listora

#endif  // LISTORA_PCBOARD_FILE_INDEX_H_
