#include "run/driver.h"

#include <string>

#include "config/debug_log.h"
#include "config/drive_map_file.h"
#include "config/selection_list.h"
#include "config/settings.h"
#include "config/work_files.h"
#include "host/failure.h"
#include "html/index_page.h"
#include "pcboard/conference_list.h"
#include "pcboard/directory_list.h"
#include "pcboard/file_index.h"
#include "pcboard/pcboard_dat.h"
#include "run/conversion_stage.h"
#include "run/error_trap.h"
#include "run/run_state.h"
#include "run/screens.h"

namespace listora {
namespace {

// Reads the optional "listora.drv" into the file system; false, with the message on the
// screen, when one of its lines is not understood.
bool LoadDriveMap(FileSystem& fs, Console& console) {
  const std::optional<DriveMapParse> parse = ReadDriveMapFile(fs);
  if (!parse) return true;
  if (!parse->map) {
    console.Clear();
    console.WriteLine("LISTORA Drive map error in listora.drv line " +
                      std::to_string(parse->bad_line));
    console.Show();
    return false;
  }
  fs.SetDriveMap(parse->map);
  return true;
}

int RunStages(FileSystem& fs, Console& console, RunState& state) {
  ShowStartupScreen(console);
  state.settings = ReadConfiguration(fs);
  const Settings& settings = state.settings;
  if (!LoadDriveMap(fs, console)) return kStopped;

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
    if (settings.SelectAll) SetAllRange(state.ranges, state.NumOfConferences);
    SelectionWalk walk(state.ranges, state.NumOfConferences);
    while (const std::optional<int64_t> conference = walk.Next()) {
      conferences.ListConference(*conference, console);
    }
    conferences.Close();
  }
  log.Close();

  BuildDirectoryList(fs, console, state.NumOfConferences);
  log.Reopen();
  log.CopyDirectoryList();
  log.ConversionHeading();
  RunConversionStage(fs, console, state, log);
  log.Close();

  WriteIndexPageFile(fs, settings, state.board.BBSName);
  log.Reopen();
  log.ClosingCopies(PcboardDatPath(settings.PcbDir));
  log.Close();
  fs.RemoveIfExists(kDirectoryListFile, FailurePoint::kRemoveDirectoryListFile);
  fs.RemoveIfExists(kContentsFile, FailurePoint::kRemoveContentsFile);
  return kFinished;
}

}  // namespace

int RunListora(FileSystem& fs, Console& console) {
  RunState state;
  try {
    return RunStages(fs, console, state);
  } catch (const Failure& failure) {
    ReportFailure(failure, console);
    return kStopped;
  }
}

}  // namespace listora
