#ifndef LISTORA_HTML_NEW_FILES_H_
#define LISTORA_HTML_NEW_FILES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html/listing_date.h"
#include "html/listing_line.h"
#include "pcboard/directory_table.h"

namespace listora {

// A dated file of a page, as the feed of new files shows it.
struct NewFile {
  ListingDate date;
  int64_t day = 0;     // days since 1970-01-01, for the order
  uint64_t order = 0;  // the line of the pages it stands on, counted from 0, for ties
  int64_t page_number = 0;
  std::string name;         // the name field without its trailing blanks
  std::string description;  // the description with its continuation lines
  std::string href;         // the link its page gives the name, as a browser reads it; or empty
  std::string path;         // the directory text's path
  std::string directory;    // the directory's description
  std::string conference;
};

// The newest dated files of the pages, kept as the pages are written: at most `capacity`,
// newer first and, on the same day, earlier in page order first. The files are read as the
// search page's data reads them (what counts as a file, its description and its listing date
// are the same), and only a file that makes the cut is copied, so memory stays flat.
class NewFiles {
 public:
  static constexpr size_t kFeedFiles = 100;

  // `link_start`: the start of every href, before its link path (LinkStartText).
  explicit NewFiles(std::string_view link_start, size_t capacity = kFeedFiles);

  void BeginDirectory(int64_t page_number, const DirectoryEntry& entry);
  // One line of the directory's text, with the formatter's cut of it; `location` the link path
  // its name is linked under (empty for no link).
  void Line(const ListingLine& line, std::string_view location);
  void EndDirectory();

  // The files kept, newest first, once the last directory has ended.
  std::vector<NewFile> Newest() const;

 private:
  // Whether a is to be shown before b.
  static bool Newer(const NewFile& a, const NewFile& b);
  // The order of the heap of places: the oldest file kept on top.
  auto OldestOnTop() const {
    return [this](size_t a, size_t b) { return Newer(slots_[a], slots_[b]); };
  }
  // The slot for a file that makes the cut: a new one, or the oldest kept, which it replaces.
  NewFile& TakeSlot();
  // Puts the open file among those kept.
  void EndFile();

  std::string link_start_;
  size_t capacity_;
  int64_t page_number_ = 0;
  DirectoryEntry directory_;
  uint64_t lines_ = 0;  // of the pages so far
  // Every file kept, and a heap of their places whose top is the oldest.
  std::vector<NewFile> slots_;
  std::vector<size_t> heap_;
  // The place of the file whose description continuation lines may still add to, or none.
  std::optional<size_t> open_;
};

}  // namespace listora

#endif  // LISTORA_HTML_NEW_FILES_H_
