// Formats one arbitrary directory-text line into a page line, in every link mode, with the
// members list naming the directory or not, and with a real index that knows the line's file
// or not. The page line must be one CR LF line whose only markup is the formatter's own, that
// shows every byte of the line in its column, and links the name exactly when the settings,
// the members list and the index allow it.
//
// Input: byte 0 holds the link mode (bits 0-1: NO, FTP, URL, NO), MembersAll (bit 2), whether
// the members list names the directory (bit 3), whether the index knows the file (bit 4) and
// whether its path record lacks an end (bit 5); then the line, FtpHost and UrlBase as fields;
// the rest is the index's path record (its first 63 bytes but NUL). The line is taken as the
// reader gives lines (CR and LF dropped, at most 79 bytes), the settings as configuration lines
// can hold them. A byte of 128 or more of the line reaches the page as a character reference
// only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "config/settings.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "html/lines_ahead.h"
#include "html/side_file.h"
#include "page_markup.h"
#include "pcboard/file_index.h"
#include "pcboard/file_index_literal_search_for_test.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"
#include "text/text_rules.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Require;

std::string AsReaderLine(std::string_view bytes) {
  std::string line;
  for (const char c : bytes) {
    if (line.size() == 79) break;
    if (c == '\r' || c == '\n') continue;
    line.push_back(c);
  }
  return line;
}

// What a path record may hold before its end.
std::string AsPathRecordText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes.substr(0, 63)) {
    if (c != '\0') text.push_back(c);
  }
  return text;
}

// An index of one name record, the line's file, in the range of the key's first letter, whose
// path record 0 holds `path`; or, when it does not know the file, of no record at all.
std::string IndexImageFor(std::string_view key, bool knows_file, std::string_view path,
                          bool path_ends) {
  std::string image(128, '\0');
  if (!knows_file || key.size() != 11) return image;
  const int c = static_cast<unsigned char>(key[0]) - 64;
  image[0] = 1;  // NameCount
  for (int k = 1; k <= 27; ++k) {
    image[static_cast<size_t>(2 * k)] = (c >= 1 && c <= 26 && k <= c) ? 0 : 1;
  }
  image.append(key).append(2, '\0');
  std::string record(path);
  record.resize(64, path_ends ? '\0' : 'X');
  return image + record;
}

// Keeps every piece written to "listora.x".
class RecordedSideFile : public listora::SideFile {
 public:
  void Overwrite(std::string_view piece) override { pieces.emplace_back(piece); }
  std::vector<std::string> pieces;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const std::string line = AsReaderLine(input.Field());
  listora::Settings settings;
  settings.LinkMode = static_cast<listora::LinkKind>((flags & 3) == 3 ? 0 : flags & 3);
  settings.MembersAll = (flags & 4) != 0;
  const bool in_members_list = (flags & 8) != 0;
  settings.FtpHost = listora::fuzz::AsTextLine(input.Field());
  settings.UrlBase = listora::fuzz::AsTextLine(input.Field());
  const std::string location = AsPathRecordText(input.Rest());

  const std::string key = listora::test_files::LiteralIndexKey(listora::Columns(line, 1, 12));
  const bool knows_file = (flags & 16) != 0 && key.size() == 11;
  const bool path_ends = (flags & 32) == 0;
  std::string image = IndexImageFor(key, knows_file, location, path_ends);
  listora::test_files::MemoryFileSystem fs;
  fs.Add("C:\\PCB\\DLPATH.IDX", image);
  listora::IndexFileLocator locator(fs, "C:\\PCB\\DLPATH.IDX", listora::ParseIndexHeader(image));
  RecordedSideFile side_file;
  listora::EntryFormatter formatter(settings, locator, side_file);

  listora::MemorySource source(line);
  listora::DirectoryText text(source);
  listora::MemorySink sink;
  int32_t link_record = -1;
  std::string shown_name;
  try {
    listora::TextLineWriter page(sink);
    listora::LinesAhead lines(text, formatter, in_members_list);
    const listora::FormattedLine made = formatter.FormatLine(lines.Next());
    page.WriteLine(made.body);
    link_record = made.link.record;
    shown_name = made.name;
    page.Flush();
  } catch (const listora::Failure& failure) {
    Require(failure.error_number() == listora::kInvalidArgument && knows_file && !path_ends,
            "only a path record without an end fails, with error 5");
    return 0;
  }
  Require(text.AtEndOfText(), "a line of at most 79 bytes is read whole");

  std::vector<std::string_view> lines;
  Require(listora::fuzz::SplitPageLines(sink.bytes(), lines) && lines.size() == 1,
          "one input line gives exactly one CR LF line");
  const listora::fuzz::PageLine page_line = listora::fuzz::ReadPageLine(
      lines[0],
      {"<em>", "</em>", "<font color=\"#000080\">", "<font color=\"#FF0000\">",
       "<font color=\"#FF00FF\">", "<font color=\"#0000FF\">", "</font>", "</a>"},
      true);
  Require(page_line.own_markup_only, "no text of the line or the settings is written as markup");
  Require(!page_line.raw_high_bytes, "a byte of 128 or more shows as its character reference");

  const bool entry = line.size() >= 3 && line[0] != ' ';
  const listora::LinkKind mode = settings.LinkMode;
  const bool may_look_up =
      entry && ((mode == listora::LinkKind::kFtp && (settings.MembersAll || in_members_list)) ||
                (mode == listora::LinkKind::kUrl && settings.MembersAll));
  // The index is read into memory at the first look-up.
  Require(fs.ReadOpens("C:\\PCB\\DLPATH.IDX") <= (may_look_up ? 1 : 0),
          "a file is looked up only where the link mode and the members list allow a link");
  const bool linked = may_look_up && knows_file &&
                      listora::TrimBlanks(location).find_first_not_of(": ") != std::string::npos;
  Require(page_line.hrefs.size() == (linked ? 1u : 0u),
          "the name is linked exactly when it may be and the index gives it a location");
  Require((link_record >= 0) == linked, "the formatter tells of the link the page has");
  Require(shown_name == (entry ? listora::TrimTrailingBlanks(listora::Columns(line, 1, 12)) : ""),
          "the name told is the name field without the blanks that end it");
  if (linked && mode == listora::LinkKind::kFtp) {
    Require(page_line.hrefs[0].starts_with("ftp://"), "an FTP link begins ftp://");
  }
  const bool side_piece = linked && mode == listora::LinkKind::kUrl;
  Require(side_file.pieces.size() == (side_piece ? 1u : 0u) &&
              (!side_piece || lines[0].starts_with(side_file.pieces[0])),
          "listora.x gets the name piece of each URL link, as the page has it");

  if (!entry) {
    Require(page_line.shown == listora::fuzz::Glyphs(line), "a plain text line shows as it is");
  } else {
    // Every byte in its own column; a line too short for column 22 or 32 gets a blank there.
    std::string columns = line;
    if (line.size() < 22) columns += ' ';
    if (line.size() < 32) columns += ' ';
    Require(page_line.shown == listora::fuzz::Glyphs(columns),
            "an entry shows every byte of its line in its column");
  }
  return 0;
}
