#include "html/entry_formatter.h"

#include "html/html_escape.h"
#include "text/text_rules.h"

namespace listora {
namespace {

std::string Piece(std::string_view colour, std::string_view escaped_text) {
  return "<em><font color=\"" + std::string(colour) + "\">" + std::string(escaped_text) +
         "</font></em>";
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

}  // namespace

EntryFormatter::EntryFormatter(const Settings& settings, FileLocator& locator, SideFile& side_file)
    : link_mode_(settings.LinkMode),
      members_all_(settings.MembersAll),
      ftp_host_(EscapeHtml(settings.FtpHost)),
      url_base_(EscapeHtml(TrimBlanks(settings.UrlBase))),
      locator_(locator),
      side_file_(side_file) {}

std::string EntryFormatter::FormatLine(std::string_view line, bool in_members_list) {
  if (!IsFileEntry(line)) return Piece("#000080", EscapeHtml(line));
  return NamePiece(Columns(line, 1, 12), in_members_list) +
         Piece("#FF00FF", EscapeHtml(Columns(line, 13, 21))) + " " +
         Piece("#0000FF", EscapeHtml(Columns(line, 23, 31))) + " " +
         Piece("#000080", EscapeHtml(ColumnsFrom(line, 33)));
}

std::string EntryFormatter::NamePiece(std::string_view name_field, bool in_members_list) {
  const bool look_up = (link_mode_ == LinkKind::kFtp && (members_all_ || in_members_list)) ||
                       (link_mode_ == LinkKind::kUrl && members_all_);
  const std::string location = look_up ? LinkPath(locator_.LookupFileLocation(name_field)) : "";
  const std::string name = EscapeHtml(TrimBlanks(name_field));
  if (location.empty()) return Piece("#FF0000", name);

  const std::string href = link_mode_ == LinkKind::kFtp
                               ? "ftp://" + ftp_host_ + "/" + EscapeHtml(location) + name
                               : url_base_ + EscapeHtml(location) + name;
  std::string piece = Piece("#FF0000", "<a href=\"" + href + "\">" + name + "</a>");
  if (link_mode_ == LinkKind::kUrl) side_file_.Overwrite(piece);
  return piece;
}

void FormatNextLine(DirectoryText& text, TextLineWriter& page, EntryFormatter& formatter,
                    bool in_members_list) {
  page.WriteLine(formatter.FormatLine(text.ReadDirectoryLine(), in_members_list));
}

}  // namespace listora
