#include "html/page_writer.h"

#include <memory>

#include "base/failure.h"
#include "host/file_streams.h"
#include "html/directory_text.h"
#include "html/lines_ahead.h"
#include "html/page_header.h"
#include "text/text_rules.h"

namespace listora {
std::string PageFileName(std::string_view html_dir, int64_t page_number) {
  return std::string(html_dir) + "\\DERIR" + std::to_string(page_number) + ".HTM";
}

PageOutcome ConvertDirectory(PageContext& context, const DirectoryEntry& entry,
                             int64_t page_number) {
  std::unique_ptr<ReadableFile> text_file;
  try {
    text_file = context.fs.OpenForReading(entry.Path, FailurePoint::kOpenDirectoryText);
  } catch (const Failure& failure) {
    // The directory policy: this directory is passed over; its number stays without a page.
    // The closing line of the directory list reads as an empty path and is no directory.
    if (entry.Path.empty()) return PageOutcome::kTextFailedToOpen;
    context.status.PassedOver(failure, entry.Path,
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

  FileSource source(*text_file, FailurePoint::kReadDirectoryText);
  DirectoryText text(source);
  text.SkipHeaderLines(settings.SkipLines);
  // The members list names the directories open to everyone; a page of any other directory is
  // marked for members only.
  const bool in_members_list =
      !settings.MembersAll && context.members.Holds(context.fs, entry.Path);
  const bool members_only = !settings.MembersAll && !in_members_list;

  TextFileWriter page(context.fs, page_name, WriteMode::kReplace, FailurePoint::kCreatePage,
                      FailurePoint::kWritePage, FailurePoint::kClosePage);
  WritePageHeader(page.lines(), context.BBSName, entry.Description, members_only);
  FindData* const find = context.find;
  if (find != nullptr) find->BeginDirectory(page_number, entry.Description, entry.ConferenceName);
  LinesAhead lines(text, context.formatter, in_members_list);
  LinkedFiles* const linked = context.linked;
  FormatNextLine(lines, page.lines(), context.formatter, find, linked);
  while (!lines.AtEnd()) FormatNextLine(lines, page.lines(), context.formatter, find, linked);
  if (find != nullptr) find->EndDirectory();
  page.Close();
  return PageOutcome::kWritten;
}

}  // namespace listora
