/*
 * Runs the whole conversion in a fixed order and turns its outcome into an exit status. RunListora
 * copies the options into a RunState and hands it to RunStages, where each stage leaves there what
 * later ones need: settings, ranges, board, index, page tally. Stages also pass data through work
 * files, which are removed once used. A Failure thrown by a stage skips the rest and is reported
 * on the screen and in the diagnostics.
 */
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
  // Without the file, the file system keeps the drive mapping it already has.
  if (!parse) return true;
  // A result without a map means that a line was not understood, and bad_line says which. Nothing
  // is thrown, so the screen and the warning are written here.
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

int RunStages(FileSystem& fs, Console& console, Diagnostics& diagnostics, RunStatus& status,
              RunState& state) {
  LockRunFolder(fs, diagnostics);
  ShowStartupScreen(console);
  state.settings = ReadConfiguration(fs, status);
  const Settings& settings = state.settings;
  if (!LoadDriveMap(fs, console, status)) return kStopped;
  // This lock has to wait for the configuration, which names the folder, and for the drive map,
  // which tells where that DOS path lies on the host.
  LockHtmlDir(fs, settings.HtmlDir, diagnostics, console);

  DebugLog log(fs, settings.DebugSwitch);
  log.Create();
  // When all conferences are selected, state.ranges stays as it was created, and ListSelection is
  // told so by SelectAll.
  if (!settings.SelectAll) {
    WriteSelectionFile(fs, settings.ConfSelect);
    log.CopyInputs(settings.SkipFile, settings.HasSkipList());
    ReadSelectionFile(fs, state.ranges);
  }
  // Outside the branch, so that a selection file left by an earlier run goes even when this run
  // wrote none.
  fs.RemoveIfExists(kSelectionFile, FailurePoint::kRemoveSelectionFile);
  log.Groups(state.ranges.RangeCount);

  state.board = ReadPcboardDat(fs, settings.PcbDir);
  log.Board(state.board.BBSName, state.board.Cnames);
  state.index = LoadIndexHeader(fs, settings.IndexFile);

  {
    // The list lives only in this block, so the counts that later stages and warnings use are
    // copied into state.
    ConferenceList conferences(fs, state.board.Cnames, settings.MainBoard);
    state.NumOfConferences = conferences.NumOfConferences();
    log.Conferences(state.NumOfConferences);
    const int64_t selected = conferences.ListSelection(state.ranges, settings.SelectAll, status);
    conferences.Close();
    state.conferences_listed = conferences.ConferencesListed();
    WarnOfConferenceSelection(settings, state.NumOfConferences, selected, status);
  }
  log.Close();

  // Added to the tally, which the conversion stage then goes on using through its page context.
  state.pages.passed_over += BuildDirectoryList(fs, status, state.NumOfConferences);
  log.Reopen();
  log.CopyDirectoryList();
  log.ConversionHeading();
  RunConversionStage(fs, status, state, log);
  log.Close();

  // The conversion stage begins by removing the old index page, search page and feed, so the new
  // ones can be written only after it. The feed also needs new_files, which that stage creates
  // when state.feed is set.
  WriteIndexPageFile(fs, settings, state.board.BBSName, {state.find_page, state.feed});
  if (state.find_page) WriteFindPageFile(fs, settings, state.board.BBSName, state.feed);
  if (state.new_files) WriteFeedFile(fs, settings, state.board.BBSName, state.new_files->Newest());
  // Made while the work files still stand, so that none of them is ever linked.
  const bool tree_whole =
      !state.link_tree || RunLinkTreeStage(fs, settings, state.linked, diagnostics);
  log.Reopen();
  log.ClosingCopies(PcboardDatPath(settings.PcbDir));
  log.Close();
  // Reached only when no Failure was thrown: a stopped run leaves these two files where they are.
  fs.RemoveIfExists(kDirectoryListFile, FailurePoint::kRemoveDirectoryListFile);
  fs.RemoveIfExists(kContentsFile, FailurePoint::kRemoveContentsFile);
  // What the finished run published, told once.
  WarnOfEmptyPages(state.pages, settings, status);
  WarnOfIndexPageWithoutRows(state.pages, state.conferences_listed, settings, status);
  // An incomplete link tree changes only the exit status; the clean-up and the warnings above have
  // still been done.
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
    diagnostics.Stopped(failure);
    return kStopped;
  }
}

}  // namespace listora
