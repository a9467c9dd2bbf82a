#ifndef LISTORA_HTML_LINES_AHEAD_H_
#define LISTORA_HTML_LINES_AHEAD_H_

#include <array>
#include <cstddef>
#include <memory>

#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "html/html_escape.h"

namespace listora {

// The lines of one page's directory text, read kLinesAhead lines ahead of the one being
// formatted, each cut as it is read and held with the probe of its look-up, whose memory read
// was started then: the index's read for a name takes longer than the formatting of a line, so
// it is asked for a few lines early. The look-up's second read, of the path record that the
// name's slot gives, is started as the line before is handed out, when that slot has come in.
// The lines handed out are those of the page loop: the first line read without a test for the
// end of the text, then every further line while it is not at its end.
class LinesAhead {
 public:
  // `in_members_list`: whether the members list names the page's directory (see
  // EntryFormatter::LooksUpNames).
  LinesAhead(DirectoryText& text, const EntryFormatter& formatter, bool in_members_list);
  LinesAhead(const LinesAhead&) = delete;
  LinesAhead& operator=(const LinesAhead&) = delete;

  // Whether every line of the text has been handed out.
  bool AtEnd() const { return held_ == 0; }
  // The next line, readable for kEscapeReadMargin bytes past its end; valid until the next
  // call. Only when !AtEnd().
  const SourceLine& Next();

  static constexpr size_t kLinesAhead = 3;

 private:
  struct HeldLine {
    std::array<char, DirectoryText::kLineLimit + kEscapeReadMargin> bytes{};
    SourceLine line;
  };

  // Whether the text has a line left to read; once it was seen at its end, it has none.
  bool TextGoesOn();
  // Reads the next line of the text into the slot after the lines held.
  void ReadLine();

  DirectoryText& text_;
  const EntryFormatter& formatter_;
  bool looks_up_names_;
  bool text_ended_ = false;
  // The lines ahead and the one handed out last, which stays valid until the next Next(). On
  // the heap: on the stack, beside the formatter's frames, its lines read back slowly for
  // some layouts of those frames (a --find run took 6% longer).
  using Ring = std::array<HeldLine, kLinesAhead + 1>;
  std::unique_ptr<Ring> ring_ = std::make_unique<Ring>();
  size_t next_ = 0;  // the slot of the next line to hand out
  size_t held_ = 0;  // the lines read and not yet handed out
};

}  // namespace listora

#endif  // LISTORA_HTML_LINES_AHEAD_H_
