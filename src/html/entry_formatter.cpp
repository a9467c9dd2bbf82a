#include "html/entry_formatter.h"

#include <cstring>

#include "html/entry_cut.h"
#include "html/html_escape.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The pieces of a body line open with one of these.
constexpr std::string_view kRedPiece = "<em><font color=\"#FF0000\">";
constexpr std::string_view kMagentaPiece = "<em><font color=\"#FF00FF\">";
constexpr std::string_view kBluePiece = "<em><font color=\"#0000FF\">";
constexpr std::string_view kNavyPiece = "<em><font color=\"#000080\">";
constexpr std::string_view kPieceEnd = "</font></em>";

// Beside kRoomPerByte for each byte of its line and link path, and the start of a link, a body
// line takes at most this: a linked name's markup (18) and that of the other three pieces (38
// each), the name a second time, in its href (5 a byte, 60), the blanks that stand in for the
// two columns a short line lacks (7 each) and the blocks its six escaped pieces may store past
// their ends (9 each, see EscapedCp437HtmlRoom). A name without a link takes 40 bytes less.
constexpr size_t kMarkupRoom = 18 + 3 * 38 + 60 + 2 * 7 + 6 * 9;

// A line too short for a column shows a blank there; the margin lets it be read as a piece.
constexpr char kBlankWithReadMargin[1 + kEscapeReadMargin] = " ";

char* Put(char* pen, std::string_view bytes) {
  std::memcpy(pen, bytes.data(), bytes.size());
  return pen + bytes.size();
}

char* WritePiece(char* pen, std::string_view opening, std::string_view text) {
  pen = Put(pen, opening);
  pen = WriteEscapedCp437Html(pen, text);
  return Put(pen, kPieceEnd);
}

// The index's directory as a link path: every ":" removed, "\" turned into "/", trimmed.
void MakeLinkPath(std::string_view location, std::string& path) {
  path.resize(location.size());
  char* pen = path.data();
  for (const char c : location) {
    *pen = c == '\\' ? '/' : c;
    pen += c != ':';
  }
  path.resize(static_cast<size_t>(pen - path.data()));
  path.erase(0, path.find_first_not_of(' '));
  path.erase(path.find_last_not_of(' ') + 1);
}

// The line's own byte in `column` opens the date and description pieces, so that a heading cut
// as an entry keeps its letters; a line too short for it gets a blank.
std::string_view ColumnOrBlank(std::string_view line, size_t column) {
  return column <= line.size() ? line.substr(column - 1, 1)
                               : std::string_view(kBlankWithReadMargin, 1);
}

// Where the probe's file links, from the index, its link path made in `link_path`; no link
// when the index does not know the file.
EntryLink LinkOf(IndexFileLocator& locator, const IndexProbe& look_up, std::string& link_path) {
  const FileLocation found = locator.LookupFileLocation(look_up);
  MakeLinkPath(found.directory, link_path);
  if (link_path.empty()) return {};
  return {link_path, found.path_number, found.directory, found.name_slot};
}

// The opening of a linked name up to the link's path: "ftp://" and the host, or UrlBase.
std::string LinkStart(const Settings& settings) {
  return std::string(kRedPiece) + "<a href=\"" + EscapeHtml(LinkStartText(settings));
}

}  // namespace

std::string LinkStartText(const Settings& settings) {
  if (settings.LinkMode == LinkKind::kFtp) return "ftp://" + settings.FtpHost + "/";
  return std::string(TrimBlanks(settings.UrlBase));
}

EntryFormatter::EntryFormatter(const Settings& settings, IndexFileLocator& locator,
                               SideFile& side_file)
    : link_mode_(settings.LinkMode),
      members_all_(settings.MembersAll),
      link_start_(LinkStart(settings)),
      locator_(locator),
      side_file_(side_file) {}

bool EntryFormatter::LooksUpNames(bool in_members_list) const {
  return LinksNames(link_mode_, members_all_, in_members_list);
}

IndexProbe EntryFormatter::StartLookUp(std::string_view name_field) const {
  const IndexProbe probe(name_field);
  locator_.Prefetch(probe);
  return probe;
}

FormattedLine EntryFormatter::FormatLine(const SourceLine& source) {
  FormattedLine made{source, {}, {}, {}};
  const std::string_view line = source.text;
  const std::optional<EntryCut>& entry = source.entry;
  if (!entry) {
    char* const begin = BodyLineBuffer(line.size());
    const char* const end = WritePiece(begin, kNavyPiece, line);
    made.body = std::string_view(begin, static_cast<size_t>(end - begin));
    return made;
  }
  if (source.look_up) made.link = LinkOf(locator_, *source.look_up, link_path_);
  // An entry's name begins in column 1: only the blanks that end its field are cut.
  const std::string_view name_field = entry->name_field;
  made.name = TrimTrailingBlanks(name_field);
  char* const begin = BodyLineBuffer(line.size() + made.link.path.size());
  char* pen = WriteNamePiece(begin, made.name, made.link);
  // The blanks that end the name field keep every later column where the listing has it.
  const size_t blanks = name_field.size() - made.name.size();
  std::memset(pen, ' ', blanks);
  pen += blanks;
  pen = WritePiece(pen, kMagentaPiece, entry->size);
  pen = WriteEscapedCp437Html(pen, ColumnOrBlank(line, 22));
  pen = WritePiece(pen, kBluePiece, entry->date);
  pen = WriteEscapedCp437Html(pen, ColumnOrBlank(line, 32));
  pen = WritePiece(pen, kNavyPiece, entry->description);
  made.body = std::string_view(begin, static_cast<size_t>(pen - begin));
  return made;
}

char* EntryFormatter::BodyLineBuffer(size_t text_bytes) {
  const size_t needed = kRoomPerByte * text_bytes + link_start_.size() + kMarkupRoom;
  if (body_.size() < needed) body_.resize(needed);
  return body_.data();
}

bool LinksNames(LinkKind link_mode, bool members_all, bool in_members_list) {
  return (link_mode == LinkKind::kFtp && (members_all || in_members_list)) ||
         (link_mode == LinkKind::kUrl && members_all);
}

char* EntryFormatter::WriteNamePiece(char* pen, std::string_view name, const EntryLink& link) {
  if (link.path.empty()) return WritePiece(pen, kRedPiece, name);
  char* const start = pen;
  pen = Put(pen, link_start_);
  pen = WriteEscapedHref(pen, link.path);
  pen = WriteEscapedHref(pen, name);
  pen = Put(pen, "\">");
  pen = WriteEscapedCp437Html(pen, name);
  pen = Put(pen, "</a>");
  pen = Put(pen, kPieceEnd);
  if (link_mode_ == LinkKind::kUrl) {
    side_file_.Overwrite(std::string_view(start, static_cast<size_t>(pen - start)));
  }
  return pen;
}

}  // namespace listora
