#include "run/driver.h"

#include <string>

#include "base/failure.h"
#include "config/debug_log.h"
#include "config/drive_map_file.h"
#include "config/selection_list.h"
#include "config/settings.h"
#include "config/setup_hints.h"
#include "config/work_files.h"
#include "html/feed.h"
#include "html/find_page.h"
#include "html/index_page.h"
#include "html/page_tally.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_list.h"
#include "pcboard/file_index.h"
#include "pcboard/pcboard_dat.h"
#include "run/console_status.h"
#include "run/conversion_stage.h"
#include "run/error_trap.h"
#include "run/link_tree_stage.h"
#include "run/run_locks.h"
#include "run/run_state.h"
#include "run/screens.h"

namespace listora {
namespace {

// Reads the optional "listora.drv" into the file system; false, with the message on the
// screen, when one of its lines is not understood.
bool LoadDriveMap(FileSystem& fs, Console& console, RunStatus& status) {
  const std::optional<DriveMapParse> parse = ReadDriveMapFile(fs);
  if (!parse) return true;
  if (!parse->map) {
    console.Clear();
    console.WriteLine("LISTORA Drive map error in listora.drv line " +
                      std::to_string(parse->bad_line));
    console.Show();
    status.Warn(kDriveMapFile, "line " + std::to_string(parse->bad_line) +
                                   " is not understood, so the run stops: write each line as a "
                                   "drive letter and a colon, then the host folder (C: /srv/pcb), "
                                   "or begin it with # as a comment");
    return false;
  }
  fs.SetDriveMap(parse->map);
  return true;
}

// The file whose content a failure point reads, for a failure that found that content wrong
// and so could not name the file itself; empty where the failure always names its file.
std::string FileReadAt(FailurePoint point, const RunState& state) {
  switch (point) {
    case FailurePoint::kReadConfigurationLine:
    case FailurePoint::kStoreRange:
      return std::string(kConfigurationFile);
    case FailurePoint::kReadSelectionItem:
      return std::string(kSelectionFile);
    case FailurePoint::kReadPcboardDatFirst:
    case FailurePoint::kReadPcboardDatSecond:
    case FailurePoint::kNameLineBlanks:
    case FailurePoint::kTitleBlanks:
      return PcboardDatPath(state.settings.PcbDir);
    case FailurePoint::kReadRecordSize:
    case FailurePoint::kConferenceNamesLength:
    case FailurePoint::kDivideByRecordSize:
    case FailurePoint::kReadMainBoardName:
    case FailurePoint::kReadMainBoardPath:
    case FailurePoint::kReadConferenceName:
    case FailurePoint::kReadDirListPath:
      return state.board.Cnames + ".@@@";
    case FailurePoint::kReadNameContinuation:
      return state.board.Cnames + ".add";
    case FailurePoint::kReadIndexHeader:
    case FailurePoint::kIndexLength:
    case FailurePoint::kReadIndexForLookup:
    case FailurePoint::kEndOfPathRecord:
      return state.settings.IndexFile;
    case FailurePoint::kReadConferenceLine:
    case FailurePoint::kReadDirectoryListLine:
      return std::string(kDirectoryListFile);
    case FailurePoint::kReadContentsForIndex:
      return std::string(kContentsFile);
    // These name their file themselves or read none. There is no default, so that a new
    // failure point fails the build until it is placed in this switch.
    case FailurePoint::kOpenConfiguration:
    case FailurePoint::kOpenDriveMap:
    case FailurePoint::kReadDriveMap:
    case FailurePoint::kDriveMapLength:
    case FailurePoint::kCreateSelectionFile:
    case FailurePoint::kWriteSelectionItem:
    case FailurePoint::kCloseSelectionFile:
    case FailurePoint::kOpenSelectionFile:
    case FailurePoint::kRemoveSelectionFile:
    case FailurePoint::kCreateDebugLog:
    case FailurePoint::kWriteDebugLog:
    case FailurePoint::kCloseDebugLog:
    case FailurePoint::kReopenDebugLog:
    case FailurePoint::kOpenCopiedConfiguration:
    case FailurePoint::kReadCopiedConfiguration:
    case FailurePoint::kOpenCopiedSelection:
    case FailurePoint::kReadCopiedSelection:
    case FailurePoint::kOpenCopiedSkipFile:
    case FailurePoint::kReadCopiedSkipFile:
    case FailurePoint::kOpenCopiedDirectoryList:
    case FailurePoint::kReadCopiedDirectoryList:
    case FailurePoint::kOpenCopiedContents:
    case FailurePoint::kReadCopiedContents:
    case FailurePoint::kOpenCopiedPcboardDat:
    case FailurePoint::kReadCopiedPcboardDat:
    case FailurePoint::kOpenPcboardDatFirst:
    case FailurePoint::kOpenPcboardDatSecond:
    case FailurePoint::kOpenConferenceNames:
    case FailurePoint::kOpenConferenceAdditions:
    case FailurePoint::kCreateConferenceList:
    case FailurePoint::kWriteConferenceLine:
    case FailurePoint::kCloseConferenceList:
    case FailurePoint::kOpenConferenceList:
    case FailurePoint::kOpenDirListFile:
    case FailurePoint::kReadDirListRecord:
    case FailurePoint::kDirListFileLength:
    case FailurePoint::kStoreDirectory:
    case FailurePoint::kCreateDirectoryList:
    case FailurePoint::kWriteDirectoryLine:
    case FailurePoint::kCloseDirectoryList:
    case FailurePoint::kOpenIndexHeader:
    case FailurePoint::kOpenIndexForLookup:
    case FailurePoint::kRemoveOldPages:
    case FailurePoint::kRemoveOldIndexPage:
    case FailurePoint::kCreateContents:
    case FailurePoint::kOpenDirectoryListForConversion:
    case FailurePoint::kOpenSkipFile:
    case FailurePoint::kReadSkipFile:
    case FailurePoint::kCloseContents:
    case FailurePoint::kRemoveDirectoryListFile:
    case FailurePoint::kRemoveContentsFile:
    case FailurePoint::kRemoveOldFindPage:
    case FailurePoint::kRemoveOldFindData:
    case FailurePoint::kRemoveOldFeed:
    case FailurePoint::kOpenDirectoryText:
    case FailurePoint::kReadDirectoryText:
    case FailurePoint::kWriteContentsLine:
    case FailurePoint::kOpenMembersList:
    case FailurePoint::kReadMembersList:
    case FailurePoint::kCreatePage:
    case FailurePoint::kWritePage:
    case FailurePoint::kDescriptionLineBlanks:
    case FailurePoint::kClosePage:
    case FailurePoint::kDescriptionLineEndBlanks:
    case FailurePoint::kOpenSideFile:
    case FailurePoint::kWriteSideFile:
    case FailurePoint::kCloseSideFile:
    case FailurePoint::kOpenContentsForIndex:
    case FailurePoint::kCreateIndexPage:
    case FailurePoint::kWriteIndexPage:
    case FailurePoint::kCloseIndexPage:
    case FailurePoint::kLookUpForDisplay:
    case FailurePoint::kLockCurrentFolder:
    case FailurePoint::kLockHtmlDir:
    case FailurePoint::kCreateFindData:
    case FailurePoint::kWriteFindData:
    case FailurePoint::kCloseFindData:
    case FailurePoint::kCreateFindPage:
    case FailurePoint::kWriteFindPage:
    case FailurePoint::kCloseFindPage:
    case FailurePoint::kCreateFeed:
    case FailurePoint::kWriteFeed:
    case FailurePoint::kCloseFeed:
    case FailurePoint::kOpenLinkTreeFolder:
    case FailurePoint::kListLinkTreeFolder:
    case FailurePoint::kLookAtLinkTreeEntry:
    case FailurePoint::kMakeLinkTreeFolder:
    case FailurePoint::kMakeLink:
    case FailurePoint::kReplaceLink:
    case FailurePoint::kRemoveOldLink:
    case FailurePoint::kRemoveOldLinkTreeFolder:
      return {};
  }
  return {};
}

int RunStages(FileSystem& fs, Console& console, Diagnostics& diagnostics, RunStatus& status,
              RunState& state) {
  LockRunFolder(fs, diagnostics);
  ShowStartupScreen(console);
  state.settings = ReadConfiguration(fs, status);
  const Settings& settings = state.settings;
  if (!LoadDriveMap(fs, console, status)) return kStopped;
  LockHtmlDir(fs, settings.HtmlDir, diagnostics, console);

  DebugLog log(fs, settings.DebugSwitch);
  log.Create();
  if (!settings.SelectAll) {
    WriteSelectionFile(fs, settings.ConfSelect);
    log.CopyInputs(settings.SkipFile, settings.HasSkipList());
    ReadSelectionFile(fs, state.ranges);
  }
  fs.RemoveIfExists(kSelectionFile, FailurePoint::kRemoveSelectionFile);
  log.Groups(state.ranges.RangeCount);

  state.board = ReadPcboardDat(fs, settings.PcbDir);
  log.Board(state.board.BBSName, state.board.Cnames);
  state.index = LoadIndexHeader(fs, settings.IndexFile);

  {
    ConferenceList conferences(fs, state.board.Cnames, settings.MainBoard);
    state.NumOfConferences = conferences.NumOfConferences();
    log.Conferences(state.NumOfConferences);
    const int64_t selected = conferences.ListSelection(state.ranges, settings.SelectAll, status);
    conferences.Close();
    state.conferences_listed = conferences.ConferencesListed();
    WarnOfConferenceSelection(settings, state.NumOfConferences, selected, status);
  }
  log.Close();

  state.pages.passed_over += BuildDirectoryList(fs, status, state.NumOfConferences);
  log.Reopen();
  log.CopyDirectoryList();
  log.ConversionHeading();
  RunConversionStage(fs, status, state, log);
  log.Close();

  WriteIndexPageFile(fs, settings, state.board.BBSName, {state.find_page, state.feed});
  if (state.find_page) WriteFindPageFile(fs, settings, state.board.BBSName, state.feed);
  if (state.new_files) WriteFeedFile(fs, settings, state.board.BBSName, state.new_files->Newest());
  // Made while the work files still stand, so that none of them is ever linked.
  const bool tree_whole =
      !state.link_tree || RunLinkTreeStage(fs, settings, state.linked, diagnostics);
  log.Reopen();
  log.ClosingCopies(PcboardDatPath(settings.PcbDir));
  log.Close();
  fs.RemoveIfExists(kDirectoryListFile, FailurePoint::kRemoveDirectoryListFile);
  fs.RemoveIfExists(kContentsFile, FailurePoint::kRemoveContentsFile);
  // What the finished run published, told once.
  WarnOfEmptyPages(state.pages, settings, status);
  WarnOfIndexPageWithoutRows(state.pages, state.conferences_listed, settings, status);
  return tree_whole ? kFinished : kStopped;
}

}  // namespace

int RunListora(FileSystem& fs, Console& console, Diagnostics& diagnostics,
               const RunOptions& options) {
  RunState state;
  state.find_page = options.find_page;
  state.feed = options.feed;
  state.link_tree = options.link_tree;
  // The tree links no file the run reads: it is told them from the first on.
  if (state.link_tree) fs.KeepFilesRead();
  ConsoleStatus status(console, diagnostics);
  try {
    return RunStages(fs, console, diagnostics, status, state);
  } catch (const Failure& failure) {
    ReportFailure(failure, console);
    diagnostics.Stopped(failure, FileReadAt(failure.point(), state));
    return kStopped;
  }
}

}  // namespace listora
