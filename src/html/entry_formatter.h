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

// A line of a directory text as the formatter takes it, with what was made of it once, as it
// was read: its cut (nothing for a plain line) and, when its file is looked up, the probe of
// that look-up. Its bytes may be read for kEscapeReadMargin bytes past their end.
struct SourceLine {
  std::string_view text;
  std::optional<EntryCut> entry;
  std::optional<IndexProbe> look_up;
};

// Where an entry's name links: the index's directory as a link path ("C/BBS/FILES/"), and the
// path record it is made from. An empty path is no link.
struct EntryLink {
  std::string_view path;
  // The index's path record, -1 for no link: the same record always gives the same path.
  int32_t record = -1;
  std::string_view directory;  // that record's directory, as the index gives it
  uint32_t name_slot = 0;      // the place of the name's key in the index (FileLocation)
};

// What a line became on its page, valid until the formatter takes the next line: the page
// takes the body line, the search page's data, the feed, the link tree and the tally the rest.
struct FormattedLine {
  const SourceLine& line;
  // An entry's name as it shows: its field without the blanks that end it; empty for plain text.
  std::string_view name;
  EntryLink link;
  std::string_view body;  // the body line, without its line end
};

// Turns each line of a directory text into one body line of its page: plain text in one
// colour, or a file entry cut into coloured name, size, date and description, the name linked
// by FTP or under UrlBase where the settings, the members list and the index allow it. Every
// byte of the line shows, in its own column; those of 128 or more as their code page 437 glyphs.
class EntryFormatter {
 public:
  EntryFormatter(const Settings& settings, IndexFileLocator& locator, SideFile& side_file);

  // Whether the names of a page's entries are looked up for links. `in_members_list`: whether
  // the members list names the page's directory; only asked when there is a members list.
  bool LooksUpNames(bool in_members_list) const;
  // The probe of an entry's name field (EntryCut::name_field), with the index's memory for it
  // prefetched.
  IndexProbe StartLookUp(std::string_view name_field) const;
  // The look-up's second memory read, started a line or so after StartLookUp gave `look_up`.
  void PrefetchLocation(const IndexProbe& look_up) const { locator_.PrefetchPath(look_up); }

  // The body line of `line` and what went into it; the line's file is looked up when it has a
  // probe.
  FormattedLine FormatLine(const SourceLine& line);

 private:
  // The buffer a body line is written into, made large enough for `text_bytes` of text.
  char* BodyLineBuffer(size_t text_bytes);
  char* WriteNamePiece(char* pen, std::string_view name, const EntryLink& link);

  LinkKind link_mode_;
  bool members_all_;
  std::string link_start_;  // a linked name's markup up to its path, the host or base escaped
  IndexFileLocator& locator_;
  SideFile& side_file_;
  std::string link_path_;   // the link path of the current entry
  std::vector<char> body_;  // the current body line, as it is written
};

// Whether a file entry's name is linked on the page of a directory: by FTP where the members
// list names the directory or there is no list, under UrlBase only where there is no list.
bool LinksNames(LinkKind link_mode, bool members_all, bool in_members_list);

// The start of a linked name's href, before its link path, as a browser reads it: "ftp://" and
// FtpHost and "/", or UrlBase without blanks at its ends.
std::string LinkStartText(const Settings& settings);

}  // namespace listora

#endif  // LISTORA_HTML_ENTRY_FORMATTER_H_
