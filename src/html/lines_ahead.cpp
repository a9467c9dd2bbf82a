#include "html/lines_ahead.h"

#include <cstring>

#include "html/find_data.h"
#include "html/linked_files.h"
#include "html/listing_line.h"
#include "html/new_files.h"
#include "text/text_rules.h"

namespace listora {

LinesAhead::LinesAhead(DirectoryText& text, const EntryFormatter& formatter, bool in_members_list)
    : text_(text), formatter_(formatter), in_members_list_(in_members_list) {
  ReadLine();
  while (held_ < kLinesAhead && TextGoesOn()) ReadLine();
}

LinesAhead::Line LinesAhead::Next() {
  const HeldLine& line = ring_[next_];
  next_ = (next_ + 1) % ring_.size();
  --held_;
  // The slot refilled is the one handed out before this line, never this line's own.
  if (TextGoesOn()) ReadLine();
  if (held_ > 0 && ring_[next_].look_up) formatter_.PrefetchLocation(*ring_[next_].look_up);
  return {std::string_view(line.bytes.data(), line.size), line.look_up};
}

bool LinesAhead::TextGoesOn() {
  if (!text_ended_) text_ended_ = text_.AtEndOfText();
  return !text_ended_;
}

void LinesAhead::ReadLine() {
  HeldLine& slot = ring_[(next_ + held_) % ring_.size()];
  const std::string_view line = text_.ReadDirectoryLine();
  if (!line.empty()) std::memcpy(slot.bytes.data(), line.data(), line.size());
  slot.size = line.size();
  slot.look_up = formatter_.StartLookUp(line, in_members_list_);
  ++held_;
}

void FormatNextLine(LinesAhead& lines, TextLineWriter& page, EntryFormatter& formatter,
                    FindData* find, NewFiles* new_files, LinkedFiles* linked) {
  const LinesAhead::Line line = lines.Next();
  formatter.FormatLine(line.text, line.look_up, page.LineBuffer());
  page.EndLine();
  if (linked != nullptr && formatter.last_location_record() >= 0) {
    // The name as its href carries it: the field without the blanks that end it. A linked
    // line was looked up, so it has its probe.
    linked->Add(*line.look_up, formatter.last_name_slot(),
                static_cast<uint16_t>(formatter.last_location_record()), formatter.last_directory(),
                formatter.last_location(), TrimTrailingBlanks(formatter.last_entry()->name_field));
  }
  if (find == nullptr && new_files == nullptr) return;
  const ListingLine listing = ReadListingLine(formatter.last_line(), formatter.last_entry());
  if (find != nullptr) {
    find->Line(listing, formatter.last_location(), formatter.last_location_record());
  }
  if (new_files != nullptr) new_files->Line(listing, formatter.last_location());
}

}  // namespace listora
