#ifndef LISTORA_HTML_ENTRY_FORMATTER_H_
#define LISTORA_HTML_ENTRY_FORMATTER_H_

#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "html/directory_text.h"
#include "html/side_file.h"
#include "pcboard/file_index.h"
#include "text/text_lines.h"

namespace listora {

// Turns each line of a directory text into one body line of its page: plain text in one
// colour, or a file entry cut into coloured name, size, date and description, the name linked
// by FTP or under UrlBase where the settings, the members list and the index allow it. Every
// byte of the line shows, in its own column.
class EntryFormatter {
 public:
  EntryFormatter(const Settings& settings, FileLocator& locator, SideFile& side_file);

  // Appends the body line of `line` to `out`, without its line end. `in_members_list`: whether
  // the members list names the page's directory; only asked when there is a members list.
  void FormatLine(std::string_view line, bool in_members_list, std::string& out);
  // Tells the index of a line to be formatted kLinesAhead lines after the current one, so that
  // its look-up, if it makes one, finds the index's memory at hand: the index's two reads for a
  // name take longer than the formatting of a line.
  void Anticipate(std::string_view upcoming, bool in_members_list);
  static constexpr size_t kLinesAhead = 3;

 private:
  // A copy of the line that the piece writers may read past its end.
  std::string_view HoldLine(std::string_view line);
  // The buffer a body line is written into, made large enough for `text_bytes` of text.
  char* Room(size_t text_bytes);
  char* WriteNamePiece(char* pen, std::string_view name);
  bool LooksUp(bool in_members_list) const;

  LinkKind link_mode_;
  bool members_all_;
  std::string link_start_;  // a linked name's markup up to its path, the host or base escaped
  FileLocator& locator_;
  SideFile& side_file_;
  std::string location_;    // the link path of the current entry
  std::vector<char> line_;  // the line being formatted, and a margin
  std::vector<char> body_;  // its body line, as it is written
};

// Reads the next line of the text and writes its body line to the page.
void FormatNextLine(DirectoryText& text, TextLineWriter& page, EntryFormatter& formatter,
                    bool in_members_list);

}  // namespace listora

#endif  // LISTORA_HTML_ENTRY_FORMATTER_H_
