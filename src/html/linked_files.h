#ifndef LISTORA_HTML_LINKED_FILES_H_
#define LISTORA_HTML_LINKED_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace listora {

// The files that a run's pages link, each once, for the link tree (--link-tree) made once the
// pages are written: the index's path record that a link's location comes from, and the name
// as the href carries it before percent-encoding. A location comes from one of the index's
// 65,536 path records and the index knows at most 65,535 names, so what is kept stays small
// however long the listings are.
class LinkedFiles {
 public:
  // A path record as the pages use it: the directory the index gives and the link path made
  // of it ("C:\PCB\FILES\" and "C/PCB/FILES/").
  struct Record {
    std::string directory;
    std::string link_path;
  };

  // Takes a file entry just linked: its name under the link path, made from the directory of
  // the index's path record `path_number`. A pair already taken is passed over.
  void Add(uint16_t path_number, std::string_view directory, std::string_view link_path,
           std::string_view name);

  // The files in the order the pages first linked them.
  size_t size() const { return names_.size(); }
  const Record& RecordOf(size_t file) const { return records_[names_[file].record]; }
  std::string_view NameOf(size_t file) const { return names_[file].name; }

 private:
  struct Name {
    uint32_t record;  // in records_
    std::string name;
  };

  uint32_t RecordNumber(uint16_t path_number, std::string_view directory,
                        std::string_view link_path);
  static uint64_t Hash(uint32_t record, std::string_view name);
  // Doubles the table of names, every name put in again.
  void Grow();

  std::vector<int32_t> record_of_path_number_;  // 65,536 entries once the first is added
  std::vector<Record> records_;
  std::vector<Name> names_;
  // An open-addressing table of names_: each slot the position + 1, or 0 when free.
  std::vector<uint32_t> slots_;
};

}  // namespace listora

#endif  // LISTORA_HTML_LINKED_FILES_H_
