#include "html/page_writer.h"

#include <optional>

#include "base/failure.h"
#include "host/file_streams.h"
#include "html/directory_text.h"
#include "html/lines_ahead.h"
#include "html/page_header.h"
#include "pcboard/pcboard_dat.h"
#include "text/text_rules.h"

namespace listora {
std::string PageFileName(std::string_view html_dir, int64_t page_number) {
  return std::string(html_dir) + "\\DERIR" + std::to_string(page_number) + ".HTM";
}

PageOutcome ConvertDirectory(PageContext& context, const DirectoryEntry& entry,
                             int64_t page_number) {
  std::optional<ByteFileReader> text_file;
  try {
    text_file.emplace(context.fs, entry.Path, ReadRole::kDirectoryText);
  } catch (const Failure& failure) {
    // The directory policy: this directory is passed over; its number stays without a page.
    // The closing line of the directory list reads as an empty path and is no directory.
    if (entry.Path.empty()) return PageOutcome::kTextFailedToOpen;
    ++context.tally.passed_over;
    context.status.PassedOver(failure,
                              "page " + std::to_string(page_number) + " of the directory list");
    return PageOutcome::kTextFailedToOpen;
  }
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
  FindData* const find = context.find;
  NewFiles* const new_files = context.new_files;
  if (find != nullptr) find->BeginDirectory(page_number, entry.Description, entry.ConferenceName);
  if (new_files != nullptr) new_files->BeginDirectory(page_number, entry);
  LinesAhead lines(text, context.formatter, in_members_list);
  LinkedFiles* const linked = context.linked;
  int64_t entries = 0;
  do {
    FormatNextLine(lines, page.lines(), context.formatter, find, new_files, linked);
    entries += context.formatter.last_entry() ? 1 : 0;
  } while (!lines.AtEnd());
  if (find != nullptr) find->EndDirectory();
  if (new_files != nullptr) new_files->EndDirectory();
  page.Close();
  context.tally.AddPage(passed_over_whole, entries);
  return PageOutcome::kWritten;
}

}  // namespace listora
