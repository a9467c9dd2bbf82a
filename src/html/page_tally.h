#ifndef LISTORA_HTML_PAGE_TALLY_H_
#define LISTORA_HTML_PAGE_TALLY_H_

#include <cstdint>

#include "base/run_status.h"
#include "config/settings.h"
#include "html/directory_text.h"

namespace listora {

// What the pages of a run hold, as far as the operator must hear of a site that comes out
// empty: a run counts its pages as it writes them, the set-up check the pages a run would
// write, from the same texts by the same rules.
struct PageTally {
  int64_t pages = 0;
  // Pages whose text has no line left once SkipLines has passed over its header lines.
  int64_t texts_passed_over_whole = 0;
  // Lines that the pages cut as file entries (the check stops counting at the first).
  int64_t file_entries = 0;
  // Directories and conferences passed over after a failure, each told as it was.
  int64_t passed_over = 0;

  // One more page: whether its text was at its end once its header lines were passed over,
  // and how many of its lines were file entries.
  void AddPage(bool passed_over_whole, int64_t entries) {
    ++pages;
    texts_passed_over_whole += passed_over_whole ? 1 : 0;
    file_entries += entries;
  }
};

// The page a text would give, for the check: its header lines passed over by SkipLines, then
// its lines read only until the first file entry of the board is found.
void TallyText(DirectoryText& text, Number skip_lines, PageTally& tally);

// A run whose pages are all empty, or hold no file entry at all: told once, by its cause. A
// SkipLines that passes over no count of lines is told with the setting.
void WarnOfEmptyPages(const PageTally& tally, const Settings& settings, RunStatus& status);

// An index page with no row although the conference list named `conferences_listed`
// conferences, and nothing was passed over by a failure: none named is the selection's to
// tell, and each pass-over was told as it came.
void WarnOfIndexPageWithoutRows(const PageTally& tally, int64_t conferences_listed,
                                const Settings& settings, RunStatus& status);

}  // namespace listora

#endif  // LISTORA_HTML_PAGE_TALLY_H_
