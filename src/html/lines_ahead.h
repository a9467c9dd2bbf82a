#ifndef LISTORA_HTML_LINES_AHEAD_H_
#define LISTORA_HTML_LINES_AHEAD_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "pcboard/file_index.h"
#include "text/text_lines.h"

namespace listora {

// The lines of one page's directory text, read kLinesAhead lines ahead of the one being
// formatted, each held with the probe of its look-up, whose memory read was started as the line
// was read: the index's read for a name takes longer than the formatting of a line, so it is
// asked for a few lines early. The look-up's second read, of the path record that the name's
// slot gives, is started as the line before is handed out, when that slot has come in. The lines
// handed out are those of the page loop: the first line read without a test for the end of the
// text, then every further line while it is not at its end.
class LinesAhead {
 public:
  // A line of the text, and what EntryFormatter::StartLookUp gave for it.
  struct Line {
    std::string_view text;
    const std::optional<IndexProbe>& look_up;
  };

  LinesAhead(DirectoryText& text, const EntryFormatter& formatter, bool in_members_list);

  // Whether every line of the text has been handed out.
  bool AtEnd() const { return held_ == 0; }
  // The next line; valid until the next call. Only when !AtEnd().
  Line Next();

  static constexpr size_t kLinesAhead = 3;

 private:
  struct HeldLine {
    std::array<char, DirectoryText::kLineLimit> bytes;
    size_t size = 0;
    std::optional<IndexProbe> look_up;
  };

  // Whether the text has a line left to read; once it was seen at its end, it has none.
  bool TextGoesOn();
  // Reads the next line of the text into the slot after the lines held.
  void ReadLine();

  DirectoryText& text_;
  const EntryFormatter& formatter_;
  bool in_members_list_;
  bool text_ended_ = false;
  // The lines ahead and the one handed out last, which stays valid until the next Next().
  std::array<HeldLine, kLinesAhead + 1> ring_;
  size_t next_ = 0;  // the slot of the next line to hand out
  size_t held_ = 0;  // the lines read and not yet handed out
};

class FindData;
class NewFiles;
class LinkedFiles;

// Takes the next line and writes its body line to the page, and, when given, the line's file
// to the search page's data (`find`), to the newest files of the feed (`new_files`) and, when
// linked, to the files of the link tree (`linked`).
void FormatNextLine(LinesAhead& lines, TextLineWriter& page, EntryFormatter& formatter,
                    FindData* find = nullptr, NewFiles* new_files = nullptr,
                    LinkedFiles* linked = nullptr);

}  // namespace listora

#endif  // LISTORA_HTML_LINES_AHEAD_H_
