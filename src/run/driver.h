#ifndef LISTORA_RUN_DRIVER_H_
#define LISTORA_RUN_DRIVER_H_

#include "host/file_system.h"
#include "run/console.h"
#include "run/diagnostics.h"

namespace listora {

// What the program tells its caller (cron, a script) about the run.
enum ExitStatus : int {
  kFinished = 0,
  kStopped = 1,  // by an error report
  kUsage = 2,
};

// The additions a run makes beyond the pages and the index page, each asked for by an option.
struct RunOptions {
  bool find_page = false;  // --find: the search page and its data
  bool feed = false;       // --feed: the feed of the newest files
  bool link_tree = false;  // --link-tree: the link tree; where something stands in its way, a
                           // run that finishes ends with kStopped
};

// One conversion run, from the start-up screen to the removal of the work files. Failures
// outside the two narrow stretches that pass over a conference or a directory end the run
// with the error report. What the operator should know besides the screen goes to
// `diagnostics`, for the caller to print once the last screen is out.
int RunListora(FileSystem& fs, Console& console, Diagnostics& diagnostics,
               const RunOptions& options = {});

}  // namespace listora

#endif  // LISTORA_RUN_DRIVER_H_
