#ifndef LISTORA_RUN_CONVERSION_STAGE_H_
#define LISTORA_RUN_CONVERSION_STAGE_H_

#include <cstdint>
#include <string_view>

#include "base/run_status.h"
#include "config/debug_log.h"
#include "host/file_system.h"
#include "pcboard/directory_table.h"
#include "run/run_state.h"
#include "text/text_lines.h"

namespace listora {

// What the conversion stage does with the directory of one line of the directory list: the
// run writes its page, the set-up check tells what a run would do and goes on past a failure.
class DirectorySteps {
 public:
  virtual ~DirectorySteps() = default;
  // Whether the line is done with before its text is opened: the skip list names it.
  virtual bool PassesOver(const DirectoryEntry& entry) = 0;
  // The page of every other line, or a pass-over when its text does not open.
  virtual void Convert(const DirectoryEntry& entry, int64_t page_number) = 0;
};

// Removes from HtmlDir the pages of an earlier run (DERIR*.HTM in any letter case), which may
// be more than this run writes, and the files that a killed run left under a temporary name.
void RemoveOldPages(FileSystem& fs, std::string_view html_dir);

// The conversion stage's walk through the directory list. The page numbers count the lines
// from 1, so that a passed-over line keeps its number without a page; the closing line, which
// names no text, gets a number too.
void WalkDirectoryList(TextLineReader& directories, DirectorySteps& steps);

// The conversion stage: old pages removed from HtmlDir, then one page for every line of the
// directory list that the skip list does not name and whose text opens.
void RunConversionStage(FileSystem& fs, RunStatus& status, RunState& state, DebugLog& log);

}  // namespace listora

#endif  // LISTORA_RUN_CONVERSION_STAGE_H_
