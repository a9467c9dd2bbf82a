#ifndef LISTORA_PCBOARD_FILE_INDEX_H_
#define LISTORA_PCBOARD_FILE_INDEX_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
// what a search of the key's letter range in file order would give, without walking it.
class FileIndex {
 public:
  // `image` is the index file from its first byte, at least as far as any range or path
  // record can reach (bytes past its end count as NUL).
  FileIndex(const IndexHeader& header, std::string image);

  // The number of bytes of the file a look-up can ever read.
  static uint64_t ReachableBytes(const IndexHeader& header);

  // The directory of the file named by the name field, trimmed, or "" when the index does not
  // know it. A path record without a NUL has no end (error 5).
  std::string LookupFileLocation(std::string_view name_field) const;

 private:
  // `length` bytes of the file from `start`, those past its end as NUL bytes.
  std::string ImageBytes(uint64_t start, size_t length) const;

  IndexHeader header_;
  std::string image_;
  std::unordered_map<std::string, std::vector<int64_t>> records_by_name_;  // ascending numbers
};

// The source of file locations for the entry formatter.
class FileLocator {
 public:
  virtual ~FileLocator() = default;
  virtual std::string LookupFileLocation(std::string_view name_field) = 0;
};

// Reads the index into memory at the first look-up of the run.
class IndexFileLocator : public FileLocator {
 public:
  IndexFileLocator(FileSystem& fs, std::string index_file, const IndexHeader& header)
      : fs_(fs), index_file_(std::move(index_file)), header_(header) {}

  std::string LookupFileLocation(std::string_view name_field) override;

 private:
  FileSystem& fs_;
  std::string index_file_;
  IndexHeader header_;
  std::optional<FileIndex> index_;
};

}  // namespace listora

#endif  // LISTORA_PCBOARD_FILE_INDEX_H_
