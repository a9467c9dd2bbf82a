#include "run/conversion_stage.h"

#include "config/work_files.h"
#include "host/file_streams.h"
#include "html/entry_formatter.h"
#include "html/page_writer.h"
#include "html/side_file.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_table.h"
#include "text/text_rules.h"

namespace listora {
void RunConversionStage(FileSystem& fs, RunStatus& status, RunState& state, DebugLog& log) {
  const Settings& settings = state.settings;
  fs.RemovePages(settings.HtmlDir, FailurePoint::kRemoveOldPages);
  fs.RemoveIfExists(settings.HtmlDir + std::string(kIndexPageName),
                    FailurePoint::kRemoveOldIndexPage);

  TextFileWriter contents(fs, kContentsFile, WriteMode::kCreate, FailurePoint::kCreateContents,
                          FailurePoint::kWriteContentsLine, FailurePoint::kCloseContents);
  TextFileReader directories(fs, kDirectoryListFile, FailurePoint::kOpenDirectoryListForConversion,
                             FailurePoint::kReadDirectoryListLine);
  IndexFileLocator locator(fs, settings.IndexFile, state.index);
  SideFileOnDisk side_file(fs);
  EntryFormatter formatter(settings, locator, side_file);
  PathList members(settings.MembersFile, PathList::LineForm::kAsWritten,
                   FailurePoint::kOpenMembersList, FailurePoint::kReadMembersList, &status);
  PathList skip_list(settings.SkipFile, PathList::LineForm::kTrimmed, FailurePoint::kOpenSkipFile,
                     FailurePoint::kReadSkipFile);
  PageContext context{fs,  status,           settings,  state.board.BBSName,
                      log, contents.lines(), formatter, members};

  state.PageNumber = 0;
  while (directories.HasLine()) {
    ++state.PageNumber;
    const DirectoryEntry entry = ParseDirectoryListLine(directories.ReadLine());
    // The skip list is read afresh for every directory line, so that each line sees the list
    // as it stands at that moment.
    if (settings.HasSkipList() && skip_list.Holds(fs, entry.Path)) continue;
    ConvertDirectory(context, entry, state.PageNumber);
  }
  side_file.Close();
  contents.Close();
}

}  // namespace listora
