#include "html/entry_formatter.h"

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

void AppendPiece(std::string& out, std::string_view opening, std::string_view text) {
  out += opening;
  AppendEscapedHtml(out, text);
  out += kPieceEnd;
}

// The index's directory as a link path: every ":" removed, "\" turned into "/", trimmed.
void MakeLinkPath(std::string_view location, std::string& path) {
  path.clear();
  for (char c : location) {
    if (c == ':') continue;
    path.push_back(c == '\\' ? '/' : c);
  }
  path.erase(0, path.find_first_not_of(' '));
  path.erase(path.find_last_not_of(' ') + 1);
}

bool IsFileEntry(std::string_view line) { return line.size() >= 3 && line[0] != ' '; }

// The line's own byte in `column` opens the date and description pieces, so that a heading cut
// as an entry keeps its letters; a line too short for it gets a blank.
std::string_view ColumnOrBlank(std::string_view line, size_t column) {
  return column <= line.size() ? line.substr(column - 1, 1) : " ";
}

}  // namespace

EntryFormatter::EntryFormatter(const Settings& settings, FileLocator& locator, SideFile& side_file)
    : link_mode_(settings.LinkMode),
      members_all_(settings.MembersAll),
      ftp_host_(EscapeHtml(settings.FtpHost)),
      url_base_(EscapeHtml(TrimBlanks(settings.UrlBase))),
      locator_(locator),
      side_file_(side_file) {}

void EntryFormatter::FormatLine(std::string_view line, bool in_members_list, std::string& out) {
  if (!IsFileEntry(line)) {
    AppendPiece(out, kNavyPiece, line);
    return;
  }
  const std::string_view name_field = Columns(line, 1, 12);
  AppendNamePiece(out, name_field, in_members_list);
  // The blanks that end the name field keep every later column where the listing has it.
  out.append(name_field.size() - TrimTrailingBlanks(name_field).size(), ' ');
  AppendPiece(out, kMagentaPiece, Columns(line, 13, 21));
  AppendEscapedHtml(out, ColumnOrBlank(line, 22));
  AppendPiece(out, kBluePiece, Columns(line, 23, 31));
  AppendEscapedHtml(out, ColumnOrBlank(line, 32));
  AppendPiece(out, kNavyPiece, ColumnsFrom(line, 33));
}

bool EntryFormatter::LooksUp(bool in_members_list) const {
  return (link_mode_ == LinkKind::kFtp && (members_all_ || in_members_list)) ||
         (link_mode_ == LinkKind::kUrl && members_all_);
}

void EntryFormatter::Anticipate(std::string_view upcoming, bool in_members_list) {
  if (LooksUp(in_members_list) && IsFileEntry(upcoming)) {
    locator_.Prefetch(Columns(upcoming, 1, 12));
  }
}

void EntryFormatter::AppendNamePiece(std::string& out, std::string_view name_field,
                                     bool in_members_list) {
  const bool look_up = LooksUp(in_members_list);
  location_.clear();
  if (look_up) MakeLinkPath(locator_.LookupFileLocation(name_field), location_);
  const std::string_view name = TrimBlanks(name_field);
  if (location_.empty()) {
    AppendPiece(out, kRedPiece, name);
    return;
  }
  const size_t start = out.size();
  out += kRedPiece;
  out += "<a href=\"";
  if (link_mode_ == LinkKind::kFtp) {
    out += "ftp://";
    out += ftp_host_;
    out += '/';
  } else {
    out += url_base_;
  }
  AppendEscapedHref(out, location_);
  AppendEscapedHref(out, name);
  out += "\">";
  AppendEscapedHtml(out, name);
  out += "</a>";
  out += kPieceEnd;
  if (link_mode_ == LinkKind::kUrl) side_file_.Overwrite(std::string_view(out).substr(start));
}

void FormatNextLine(DirectoryText& text, TextLineWriter& page, EntryFormatter& formatter,
                    bool in_members_list) {
  const std::string_view line = text.ReadDirectoryLine();
  formatter.Anticipate(text.UpcomingBytes(12), in_members_list);
  formatter.FormatLine(line, in_members_list, page.LineBuffer());
  page.EndLine();
}

}  // namespace listora
