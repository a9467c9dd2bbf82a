/*
 * Picks the newest dated files from lines fed in page order, with a heap of slot numbers whose top
 * is the oldest kept. A file that makes the cut is filled in at once but stays outside the heap
 * while open, so that continuation lines can add to its description. The next other line or
 * EndDirectory puts it in, which must happen before Newest, as that reads the heap alone.
 */
#include "html/new_files.h"

#include <algorithm>

#include "html/html_escape.h"
#include "text/text_rules.h"

namespace listora {

NewFiles::NewFiles(std::string_view link_start, size_t capacity)
    : link_start_(link_start), capacity_(capacity) {
  slots_.reserve(capacity_);
  heap_.reserve(capacity_);
}

void NewFiles::BeginDirectory(int64_t page_number, const DirectoryEntry& entry) {
  page_number_ = page_number;
  directory_ = entry;
}

bool NewFiles::Newer(const NewFile& a, const NewFile& b) {
  return a.day != b.day ? a.day > b.day : a.order < b.order;
}

void NewFiles::Line(const ListingLine& line, std::string_view location) {
  if (open_ && !line.entry) {
    if (const std::optional<std::string_view> more = ContinuationText(line.text)) {
      std::string& description = slots_[*open_].description;
      if (!more->empty()) {
        if (!description.empty()) description += ' ';
        description.append(*more);
      }
      return;
    }
  }
  // The open file must be back in the heap before the cut is judged, or the size and the oldest
  // day would be wrong.
  EndFile();
  // Page order is the order of the lines.
  const uint64_t order = lines_++;
  if (line.day < 0) return;
  // A file of the same day as the oldest kept comes after it in page order, so it stays out.
  const int64_t day = line.day;
  if (heap_.size() == capacity_ && (capacity_ == 0 || day <= slots_[heap_.front()].day)) return;
  NewFile& file = TakeSlot();
  file.date = *line.date;
  file.day = day;
  file.order = order;
  file.page_number = page_number_;
  file.name.assign(TrimTrailingBlanks(line.entry->name_field));
  file.description.assign(TrimBlanks(line.entry->description));
  // A reused slot still holds the href of the file it replaces.
  file.href.clear();
  if (!location.empty()) {
    file.href = link_start_;
    AppendHrefAsRead(location, file.href);
    AppendHrefAsRead(file.name, file.href);
  }
  file.path = directory_.Path;
  file.directory = directory_.Description;
  file.conference = directory_.ConferenceName;
}

NewFile& NewFiles::TakeSlot() {
  if (heap_.size() < capacity_) {
    open_ = slots_.size();
    slots_.emplace_back();
  } else {
    // The comparison reads days from the slots, so the oldest leaves the heap before its slot is
    // overwritten.
    std::pop_heap(heap_.begin(), heap_.end(), OldestOnTop());
    open_ = heap_.back();
    heap_.pop_back();
  }
  return slots_[*open_];
}

void NewFiles::EndFile() {
  if (!open_) return;
  heap_.push_back(*open_);
  std::push_heap(heap_.begin(), heap_.end(), OldestOnTop());
  open_.reset();
}

void NewFiles::EndDirectory() { EndFile(); }

std::vector<NewFile> NewFiles::Newest() const {
  std::vector<NewFile> files;
  files.reserve(heap_.size());
  for (const size_t place : heap_) files.push_back(slots_[place]);
  std::sort(files.begin(), files.end(), Newer);
  return files;
}

}  // namespace listora
