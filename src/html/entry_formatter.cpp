#include "html/entry_formatter.h"

#include "html/html_escape.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr std::string_view kPieceEnd = "</font></em>";

void OpenPiece(std::string& out, std::string_view colour) {
  out += "<em><font color=\"";
  out += colour;
  out += "\">";
}

void AppendPiece(std::string& out, std::string_view colour, std::string_view text) {
  OpenPiece(out, colour);
  AppendEscapedHtml(out, text);
  out += kPieceEnd;
}

// The index's directory as a link path: every ":" removed, "\" turned into "/", trimmed.
std::string LinkPath(std::string_view location) {
  std::string path;
  for (char c : location) {
    if (c == ':') continue;
    path.push_back(c == '\\' ? '/' : c);
  }
  return std::string(TrimBlanks(path));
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

std::string EntryFormatter::FormatLine(std::string_view line, bool in_members_list) {
  std::string out;
  if (!IsFileEntry(line)) {
    AppendPiece(out, "#000080", line);
    return out;
  }
  const std::string_view name_field = Columns(line, 1, 12);
  AppendNamePiece(out, name_field, in_members_list);
  // The blanks that end the name field keep every later column where the listing has it.
  out.append(name_field.size() - TrimTrailingBlanks(name_field).size(), ' ');
  AppendPiece(out, "#FF00FF", Columns(line, 13, 21));
  AppendEscapedHtml(out, ColumnOrBlank(line, 22));
  AppendPiece(out, "#0000FF", Columns(line, 23, 31));
  AppendEscapedHtml(out, ColumnOrBlank(line, 32));
  AppendPiece(out, "#000080", ColumnsFrom(line, 33));
  return out;
}

void EntryFormatter::AppendNamePiece(std::string& out, std::string_view name_field,
                                     bool in_members_list) {
  const bool look_up = (link_mode_ == LinkKind::kFtp && (members_all_ || in_members_list)) ||
                       (link_mode_ == LinkKind::kUrl && members_all_);
  const std::string location = look_up ? LinkPath(locator_.LookupFileLocation(name_field)) : "";
  const std::string_view name = TrimBlanks(name_field);
  if (location.empty()) {
    AppendPiece(out, "#FF0000", name);
    return;
  }
  const size_t start = out.size();
  OpenPiece(out, "#FF0000");
  out += "<a href=\"";
  if (link_mode_ == LinkKind::kFtp) {
    out += "ftp://";
    out += ftp_host_;
    out += '/';
  } else {
    out += url_base_;
  }
  AppendEscapedHref(out, location);
  AppendEscapedHref(out, name);
  out += "\">";
  AppendEscapedHtml(out, name);
  out += "</a>";
  out += kPieceEnd;
  if (link_mode_ == LinkKind::kUrl) side_file_.Overwrite(std::string_view(out).substr(start));
}

void FormatNextLine(DirectoryText& text, TextLineWriter& page, EntryFormatter& formatter,
                    bool in_members_list) {
  page.WriteLine(formatter.FormatLine(text.ReadDirectoryLine(), in_members_list));
}

}  // namespace listora
