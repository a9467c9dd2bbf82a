#include "html/page_writer.h"

#include <optional>

#include "base/failure.h"
#include "host/file_streams.h"
#include "html/directory_text.h"
#include "html/lines_ahead.h"
#include "html/listing_line.h"
#include "html/page_header.h"
#include "pcboard/pcboard_dat.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The directory text of `entry`, or nothing when it fails to open: the directory policy passes
// the directory over, and its number stays without a page.
std::optional<ByteFileReader> OpenDirectoryText(PageContext& context, const DirectoryEntry& entry,
                                                int64_t page_number) {
  try {
    return std::optional<ByteFileReader>(std::in_place, context.fs, entry.Path,
                                         ReadRole::kDirectoryText);
  } catch (const Failure& failure) {
    // The closing line of the directory list reads as an empty path and is no directory.
    if (!entry.Path.empty()) {
      ++context.tally.passed_over;
      context.status.PassedOver(failure,
                                "page " + std::to_string(page_number) + " of the directory list");
    }
    return std::nullopt;
  }
}

// The page's body: one line for each line of the text, the first read without a test for the
// end of the text, so that an empty text gives one too. Each goes to the page and to the
// consumers. Returns how many of them were file entries.
int64_t WriteBody(DirectoryText& text, bool in_members_list, PageContext& context,
                  TextLineWriter& page) {
  LinesAhead lines(text, context.formatter, in_members_list);
  int64_t entries = 0;
  do {
    const FormattedLine made = context.formatter.FormatLine(lines.Next());
    page.WriteLine(made.body);
    entries += made.line.entry ? 1 : 0;
    context.consumers.Take(made);
  } while (!lines.AtEnd());
  return entries;
}

}  // namespace

std::string PageFileName(std::string_view html_dir, int64_t page_number) {
  return std::string(html_dir) + "\\DERIR" + std::to_string(page_number) + ".HTM";
}

void ConvertDirectory(PageContext& context, const DirectoryEntry& entry, int64_t page_number) {
  std::optional<ByteFileReader> text_file = OpenDirectoryText(context, entry, page_number);
  if (!text_file) return;
  const Settings& settings = context.settings;
  context.status.ShowPageScreen(entry.Path);
  const std::string page_name = PageFileName(settings.HtmlDir, page_number);
  const std::string shown_name = UpperCase(page_name);
  context.log.Page(entry.Path, shown_name);
  context.contents.WriteLine(ContentsLine(entry.Description, page_number, entry.ConferenceName));
  context.status.ShowPageFileName(shown_name);

  FileSource source(*text_file);
  DirectoryText text(source);
  text.SkipHeaderLines(settings.SkipLines);
  const bool passed_over_whole = text.AtEndOfText();
  // The members list names the directories open to everyone; a page of any other directory is
  // marked for members only.
  const bool in_members_list =
      !settings.MembersAll && context.members.Holds(context.fs, entry.Path);
  const bool members_only = !settings.MembersAll && !in_members_list;

  TextFileWriter page(context.fs, page_name, WriteMode::kReplace, WriteRole::kPage);
  WritePageHeader(page.lines(), context.BBSName, PcboardDatPath(settings.PcbDir), entry.Description,
                  members_only);
  context.consumers.BeginPage(page_number, entry);
  const int64_t entries = WriteBody(text, in_members_list, context, page.lines());
  context.consumers.EndPage();
  page.Close();
  context.tally.AddPage(passed_over_whole, entries);
}

void LineConsumers::BeginPage(int64_t page_number, const DirectoryEntry& entry) const {
  if (find != nullptr) find->BeginDirectory(page_number, entry.Description, entry.ConferenceName);
  if (new_files != nullptr) new_files->BeginDirectory(page_number, entry);
}

void LineConsumers::Take(const FormattedLine& made) const {
  const SourceLine& line = made.line;
  const EntryLink& link = made.link;
  if (linked != nullptr && link.record >= 0) {
    // A linked line was looked up, so it has its probe; its href carries the name as shown.
    linked->Add(*line.look_up, link.name_slot, static_cast<uint16_t>(link.record), link.directory,
                link.path, made.name);
  }
  if (find == nullptr && new_files == nullptr) return;
  const ListingLine listing = ReadListingLine(line.text, line.entry);
  if (find != nullptr) find->Line(listing, link.path, link.record);
  if (new_files != nullptr) new_files->Line(listing, link.path);
}

void LineConsumers::EndPage() const {
  if (find != nullptr) find->EndDirectory();
  if (new_files != nullptr) new_files->EndDirectory();
}

}  // namespace listora
