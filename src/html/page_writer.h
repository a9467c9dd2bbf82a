#ifndef LISTORA_HTML_PAGE_WRITER_H_
#define LISTORA_HTML_PAGE_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_status.h"
#include "config/debug_log.h"
#include "config/path_list.h"
#include "config/settings.h"
#include "host/file_system.h"
#include "html/entry_formatter.h"
#include "html/find_data.h"
#include "html/linked_files.h"
#include "html/new_files.h"
#include "html/page_tally.h"
#include "pcboard/directory_table.h"
#include "text/text_lines.h"

namespace listora {

// Those that take each line of the pages besides the page file, each only where the run makes
// it: the search page's data (--find), the newest files of the feed (--feed) and the files the
// pages link (--link-tree).
struct LineConsumers {
  FindData* find = nullptr;
  NewFiles* new_files = nullptr;
  LinkedFiles* linked = nullptr;

  // Each hands a page's start, a line of it or its end to those of them the run has.
  void BeginPage(int64_t page_number, const DirectoryEntry& entry) const;
  void Take(const FormattedLine& line) const;
  void EndPage() const;
};

// What the page writer needs of the run besides the directory itself.
struct PageContext {
  FileSystem& fs;
  RunStatus& status;
  const Settings& settings;
  std::string_view BBSName;
  DebugLog& log;
  TextLineWriter& contents;
  PathList& members;  // asked only when MembersFile is not ALL
  EntryFormatter& formatter;
  PageTally& tally;  // what the pages hold
  LineConsumers consumers;
};

// HtmlDir + "\DERIR" + digits + ".HTM": the stored name. The screen and the log show it
// upper-cased.
std::string PageFileName(std::string_view html_dir, int64_t page_number);

// Writes the page of one directory and its "contents.$$$" line, hands its lines to the
// consumers and counts it in the tally. A directory text that fails to open is passed over
// before anything is shown or written, with a warning for the operator.
void ConvertDirectory(PageContext& context, const DirectoryEntry& entry, int64_t page_number);

}  // namespace listora

#endif  // LISTORA_HTML_PAGE_WRITER_H_
