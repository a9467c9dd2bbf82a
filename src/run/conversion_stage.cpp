#include "run/conversion_stage.h"

#include <optional>

#include "config/work_files.h"
#include "host/file_streams.h"
#include "host/temporary_name.h"
#include "html/entry_formatter.h"
#include "html/find_data.h"
#include "html/page_writer.h"
#include "html/side_file.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_table.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The run's steps: the skip list, then the page.
class PageSteps : public DirectorySteps {
 public:
  PageSteps(FileSystem& fs, PathList& skip_list, SideFileOnDisk& side_file, PageContext& context)
      : fs_(fs), skip_list_(skip_list), side_file_(side_file), context_(context) {}

  // The skip list is read afresh for every directory line, so that each line sees the list as
  // it stands at that moment.
  bool PassesOver(const DirectoryEntry& entry) override {
    const bool skipped = context_.settings.HasSkipList() && skip_list_.Holds(fs_, entry.Path);
    // A directory text is no download, though its page is not written.
    if (skipped && context_.consumers.linked != nullptr) fs_.NoteFileRead(entry.Path);
    return skipped;
  }
  void Convert(const DirectoryEntry& entry, int64_t page_number) override {
    ConvertDirectory(context_, entry, page_number);
    side_file_.Flush();
  }

 private:
  FileSystem& fs_;
  PathList& skip_list_;
  SideFileOnDisk& side_file_;
  PageContext& context_;
};

// DERIR*.HTM in any letter case: a page of an earlier run, whatever its number.
bool IsPageName(std::string_view name) {
  constexpr std::string_view kStart = "DERIR";
  constexpr std::string_view kEnd = ".HTM";
  return name.size() >= kStart.size() + kEnd.size() &&
         UpperCasedEquals(name.substr(0, kStart.size()), kStart) &&
         UpperCasedEquals(name.substr(name.size() - kEnd.size()), kEnd);
}

}  // namespace

void RemoveOldPages(FileSystem& fs, std::string_view html_dir) {
  constexpr FailurePoint kPoint = FailurePoint::kRemoveOldPages;
  const FolderListing listing = fs.ListFolder(html_dir, kPoint);
  std::vector<std::string> old;
  for (const std::string& name : listing.names) {
    // A page cut short by a killed run may stand under its temporary name.
    if (IsPageName(name) || IsTemporaryName(name)) old.push_back(name);
  }
  fs.RemoveListedFiles(listing, old, kPoint);
}

void WalkDirectoryList(TextLineReader& directories, DirectorySteps& steps) {
  int64_t page_number = 0;
  while (directories.HasLine()) {
    ++page_number;
    const DirectoryEntry entry = ParseDirectoryListLine(directories.NextLine());
    if (!steps.PassesOver(entry)) steps.Convert(entry, page_number);
  }
}

void RunConversionStage(FileSystem& fs, RunStatus& status, RunState& state, DebugLog& log) {
  const Settings& settings = state.settings;
  RemoveOldPages(fs, settings.HtmlDir);
  fs.RemoveIfExists(settings.HtmlDir + std::string(kIndexPageName),
                    FailurePoint::kRemoveOldIndexPage);
  // A run without --find (--feed) leaves no search page (feed) of old pages.
  fs.RemoveIfExists(settings.HtmlDir + std::string(kFindPageName),
                    FailurePoint::kRemoveOldFindPage);
  fs.RemoveIfExists(settings.HtmlDir + std::string(kFindDataName),
                    FailurePoint::kRemoveOldFindData);
  fs.RemoveIfExists(settings.HtmlDir + std::string(kFeedName), FailurePoint::kRemoveOldFeed);

  TextFileWriter contents(fs, kContentsFile, WriteMode::kCreate, WriteRole::kContents);
  TextFileReader directories(fs, kDirectoryListFile, ReadRole::kDirectoryList);
  IndexFileLocator locator(fs, settings.IndexFile, state.index);
  SideFileOnDisk side_file(fs);
  EntryFormatter formatter(settings, locator, side_file);
  PathList members(settings.MembersFile, PathList::LineForm::kAsWritten, ReadRole::kMembersList,
                   &status);
  PathList skip_list(settings.SkipFile, PathList::LineForm::kTrimmed, ReadRole::kSkipList);
  std::optional<TextFileWriter> find_file;
  std::optional<FindData> find;
  if (state.find_page) {
    find_file.emplace(fs, settings.HtmlDir + std::string(kFindDataName), WriteMode::kReplace,
                      WriteRole::kFindData);
    find.emplace(find_file->lines(), LinkStartText(settings));
  }
  if (state.feed) state.new_files.emplace(LinkStartText(settings));
  const LineConsumers consumers{find ? &*find : nullptr,
                                state.new_files ? &*state.new_files : nullptr,
                                state.link_tree ? &state.linked : nullptr};
  PageContext context{fs,          status,           settings, state.board.BBSName,
                      log,         contents.lines(), members,  formatter,
                      state.pages, consumers};

  PageSteps steps(fs, skip_list, side_file, context);
  WalkDirectoryList(directories.lines(), steps);
  if (find) {
    find->Finish();
    find_file->Close();
  }
  side_file.Close();
  contents.Close();
}

}  // namespace listora
