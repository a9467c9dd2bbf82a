#ifndef LISTORA_HTML_ENTRY_FORMATTER_H_
#define LISTORA_HTML_ENTRY_FORMATTER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "html/entry_cut.h"
#include "html/side_file.h"
#include "pcboard/file_index.h"

namespace listora {

// Turns each line of a directory text into one body line of its page: plain text in one
// colour, or a file entry cut into coloured name, size, date and description, the name linked
// by FTP or under UrlBase where the settings, the members list and the index allow it. Every
// byte of the line shows, in its own column; those of 128 or more as their code page 437 glyphs.
class EntryFormatter {
 public:
  EntryFormatter(const Settings& settings, IndexFileLocator& locator, SideFile& side_file);

  // The probe of `line`'s name field when the line is a file entry whose file the link decision
  // looks up, with the index's memory for it prefetched; nothing when no look-up is made.
  // `in_members_list`: whether the members list names the page's directory; only asked when
  // there is a members list.
  std::optional<IndexProbe> StartLookUp(std::string_view line, bool in_members_list) const;
  // The look-up's second memory read, started a line or so after StartLookUp gave `look_up`.
  void PrefetchLocation(const IndexProbe& look_up) const { locator_.PrefetchPath(look_up); }
  // Appends the body line of `line` to `out`, without its line end; `look_up` is what
  // StartLookUp gave for the line.
  void FormatLine(std::string_view line, const std::optional<IndexProbe>& look_up,
                  std::string& out);

  // How the line formatted last was cut (nothing for a plain line) and the path its name links
  // under (empty for no link), valid until the next line: the search page's data takes them.
  std::string_view last_line() const { return held_line_; }
  const std::optional<EntryCut>& last_entry() const { return entry_; }
  std::string_view last_location() const { return location_; }
  // The index's path record that path is made from, -1 for none: the same record always gives
  // the same path, so the search page's data numbers the paths by it.
  int32_t last_location_record() const { return location_record_; }
  // The directory as the index gives it in that record, valid until the next line, and the
  // place of the name's key in the index (FileLocation::name_slot).
  std::string_view last_directory() const { return directory_; }
  uint32_t last_name_slot() const { return name_slot_; }

 private:
  // A copy of the line that the piece writers may read past its end.
  std::string_view HoldLine(std::string_view line);
  // The buffer a body line is written into, made large enough for `text_bytes` of text.
  char* BodyLineBuffer(size_t text_bytes);
  char* WriteNamePiece(char* pen, std::string_view name);

  LinkKind link_mode_;
  bool members_all_;
  std::string link_start_;  // a linked name's markup up to its path, the host or base escaped
  IndexFileLocator& locator_;
  SideFile& side_file_;
  std::string_view held_line_;     // the current line, in line_
  std::optional<EntryCut> entry_;  // the cut of the current line
  std::string location_;           // the link path of the current entry
  int32_t location_record_ = -1;   // the path record it is made from
  std::string_view directory_;     // that record's directory, in the index
  uint32_t name_slot_ = 0;
  std::vector<char> line_;  // the line being formatted, and a margin
  std::vector<char> body_;  // its body line, as it is written
};

// Whether a file entry's name is linked on the page of a directory: by FTP where the members
// list names the directory or there is no list, under UrlBase only where there is no list.
bool LinksNames(LinkKind link_mode, bool members_all, bool in_members_list);

// The start of a linked name's href, before its link path, as a browser reads it: "ftp://" and
// FtpHost and "/", or UrlBase without blanks at its ends.
std::string LinkStartText(const Settings& settings);

}  // namespace listora

#endif  // LISTORA_HTML_ENTRY_FORMATTER_H_
