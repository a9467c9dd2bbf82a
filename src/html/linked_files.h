#ifndef LISTORA_HTML_LINKED_FILES_H_
#define LISTORA_HTML_LINKED_FILES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pcboard/file_index.h"

namespace listora {

// The files that a run's pages link, each once, for the link tree (--link-tree) made once the
// pages are written: the index's path record that a link's location comes from, and the name
// as the href carries it before percent-encoding. A location comes from one of the index's
// 65,536 path records and the index knows at most 65,535 names, so what is kept stays small
// however long the listings are.
class LinkedFiles {
 public:
  // A linked name is a listing's name field without its trailing blanks: at most 12 bytes.
  static constexpr size_t kNameBytes = 12;

  // A path record as the pages use it: the directory the index gives and the link path made
  // of it ("C:\PCB\FILES\" and "C/PCB/FILES/").
  struct Record {
    std::string directory;
    std::string link_path;
  };

  // Takes a file entry just linked: its name under the link path, made from the directory of
  // the index's path record `path_number`. `probe` is the name's IndexProbe, by whose hash the
  // pair is kept, and `name_slot` the place of its key in the index (FileLocation::name_slot),
  // or kNoSlot. A pair already taken is passed over. Called for every linked line of every
  // page, most of them names taken before: a name spelled as its key reads (base, dot,
  // extension) is told by one bit of its key's slot, which stays in the cache, and any other by
  // a look into the table of pairs.
  void Add(const IndexProbe& probe, uint32_t name_slot, uint16_t path_number,
           std::string_view directory, std::string_view link_path, std::string_view name);
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // The files in the order the pages first linked them.
  size_t size() const { return order_.size(); }
  const Record& RecordOf(size_t file) const { return records_[slots_[order_[file]].record - 1]; }
  std::string_view NameOf(size_t file) const;

 private:
  // One taken pair, held in the table itself so that a look compares it in place. A name
  // always gives the same path record (the index's look-up of its key), so the name alone
  // tells a pair from the others.
  struct Slot {
    uint64_t key_hash = 0;
    uint32_t record = 0;  // in records_, + 1; 0 for a free slot
    std::array<char, kNameBytes> name{};
    uint8_t size = 0;
  };

  uint32_t RecordNumber(uint16_t path_number, std::string_view directory,
                        std::string_view link_path);
  // Doubles the table, every pair put in again, the order kept.
  void Grow();

  // Whether `name` is what its key reads as a name: the base without its padding, a dot and
  // the extension, as listings mostly write names.
  static bool SpelledAsItsKey(const IndexProbe& probe, std::string_view name);
  // Takes the pair unless it is in the table: the portable path, for every spelling.
  void AddToTable(uint64_t key_hash, uint16_t path_number, std::string_view directory,
                  std::string_view link_path, std::string_view name);

  std::vector<int32_t> record_of_path_number_;  // 65,536 entries once the first is added
  // By the index's name slot, whether the name spelled as its key is in the table: a table
  // of 65,535 names is 16 KiB of bits, which stay in the cache.
  std::vector<uint64_t> key_spelling_taken_;
  std::vector<Record> records_;
  std::vector<Slot> slots_;      // open addressing
  std::vector<uint32_t> order_;  // the slots of the pairs, in the order they were taken
};

}  // namespace listora

#endif  // LISTORA_HTML_LINKED_FILES_H_
