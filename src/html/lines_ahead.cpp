#include "html/lines_ahead.h"

#include <cstring>

namespace listora {

LinesAhead::LinesAhead(DirectoryText& text, const EntryFormatter& formatter, bool in_members_list)
    : text_(text), formatter_(formatter), looks_up_names_(formatter.LooksUpNames(in_members_list)) {
  ReadLine();
  while (held_ < kLinesAhead && TextGoesOn()) ReadLine();
}

const SourceLine& LinesAhead::Next() {
  const SourceLine& line = (*ring_)[next_].line;
  next_ = (next_ + 1) % ring_->size();
  --held_;
  // The slot refilled is the one handed out before this line, never this line's own.
  if (TextGoesOn()) ReadLine();
  const SourceLine& after = (*ring_)[next_].line;
  if (held_ > 0 && after.look_up) formatter_.PrefetchLocation(*after.look_up);
  return line;
}

bool LinesAhead::TextGoesOn() {
  if (!text_ended_) text_ended_ = text_.AtEndOfText();
  return !text_ended_;
}

void LinesAhead::ReadLine() {
  HeldLine& slot = (*ring_)[(next_ + held_) % ring_->size()];
  const std::string_view read = text_.ReadDirectoryLine();
  if (!read.empty()) std::memcpy(slot.bytes.data(), read.data(), read.size());
  SourceLine& line = slot.line;
  line.text = std::string_view(slot.bytes.data(), read.size());
  line.entry = CutEntry(line.text);
  line.look_up.reset();
  // The probe reads the name field where the text gave it, not from the copy just stored,
  // whose bytes would be read back before the stores of them are done.
  if (looks_up_names_ && line.entry) {
    line.look_up = formatter_.StartLookUp(read.substr(0, line.entry->name_field.size()));
  }
  ++held_;
}

}  // namespace listora
