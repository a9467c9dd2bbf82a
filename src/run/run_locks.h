#ifndef LISTORA_RUN_RUN_LOCKS_H_
#define LISTORA_RUN_RUN_LOCKS_H_

#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"
#include "run/console.h"
#include "run/diagnostics.h"

namespace listora {

// One run at a time: a run holds the lock of its current folder (the work files, the debug
// log, listora.x) and of HtmlDir (the pages, the index page and their temporary name), so
// that a second run started meanwhile, from cron or by hand, waits instead of removing,
// renaming or rewriting what the first one is writing.

// The line standard error gets at once when a run waits: `html_dir` is HtmlDir as the
// settings give it (nothing for the current folder) and `host_path` the host folder.
std::string LockWaitLine(std::optional<std::string_view> html_dir, std::string_view host_path);

// Takes the lock of the current folder, before anything else of a run.
void LockRunFolder(FileSystem& fs, Diagnostics& diagnostics);

// Takes the lock of HtmlDir, once the settings and the drive map are read and before anything
// is written there; none where it is the current folder, which is locked already, or where it
// cannot be found, which the run reports when it writes its first page. A screen shown during
// the wait is drawn anew after it, over the waiting line.
void LockHtmlDir(FileSystem& fs, std::string_view html_dir, Diagnostics& diagnostics,
                 Console& console);

}  // namespace listora

#endif  // LISTORA_RUN_RUN_LOCKS_H_
