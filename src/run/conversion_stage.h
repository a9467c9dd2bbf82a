#ifndef LISTORA_RUN_CONVERSION_STAGE_H_
#define LISTORA_RUN_CONVERSION_STAGE_H_

#include <string_view>

#include "config/debug_log.h"
#include "config/run_status.h"
#include "host/file_system.h"
#include "run/run_state.h"
#include "text/text_lines.h"

namespace listora {

// The conversion stage: old pages removed from HtmlDir, then one page for every line of the
// directory list that the skip list does not name and whose text opens. PageNumber counts the
// lines, so a passed-over line keeps its number without a page.
void RunConversionStage(FileSystem& fs, RunStatus& status, RunState& state, DebugLog& log);

}  // namespace listora

#endif  // LISTORA_RUN_CONVERSION_STAGE_H_
