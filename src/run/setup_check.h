#ifndef LISTORA_RUN_SETUP_CHECK_H_
#define LISTORA_RUN_SETUP_CHECK_H_

#include "host/dos_file_system.h"
#include "run/diagnostics.h"
#include "text/byte_stream.h"

namespace listora {

// The set-up check (-n, --check): reads what a run would read, with the run's own readers,
// going on past a failure wherever the rest can still be read, and reports every setting and
// file on `out`: its DOS path, the host path it maps to and whether it is there and readable,
// then how many pages a run would write. It
// writes, removes and creates nothing: the data a run passes through its work files is handed
// over in memory, and the debug log is never opened. kFinished when a run could go ahead,
// kStopped when it would stop with an error report. The set-up hints a run would give go to
// `diagnostics`. `link_tree`: the check of a run with --link-tree, which also says where the
// link tree goes and whether the links reach it; without it, a URL set-up whose linked files
// share a drive with PCBOARD.DAT or the board's lists is warned of.
int CheckSetUp(DosFileSystem& fs, ByteSink& out, Diagnostics& diagnostics, bool link_tree = false);

}  // namespace listora

#endif  // LISTORA_RUN_SETUP_CHECK_H_
