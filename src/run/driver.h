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

// One conversion run, from the start-up screen to the removal of the work files. Failures
// outside the two narrow stretches that pass over a conference or a directory end the run
// with the error report. What the operator should know besides the screen goes to
// `diagnostics`, for the caller to print once the last screen is out. `find_page`: the search
// page and its data are written too (--find). `link_tree`: the link tree is made too
// (--link-tree); where something stands in its way, a run that finishes ends with kStopped.
int RunListora(FileSystem& fs, Console& console, Diagnostics& diagnostics, bool find_page = false,
               bool link_tree = false);

}  // namespace listora

#endif  // LISTORA_RUN_DRIVER_H_
