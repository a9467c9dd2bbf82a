/*
 * Works out whether a run's pages hold anything and warns the operator when they do not. TallyText
 * adds one text's result to a PageTally without writing a page; the two warning functions read the
 * finished tally, so they belong after the last page has been counted. WarnOfEmptyPages gives at
 * most one warning, and none when there are no pages, the case WarnOfIndexPageWithoutRows looks
 * at.
 */
#include "html/page_tally.h"

#include <string>

#include "config/work_files.h"
#include "html/entry_cut.h"

namespace listora {
namespace {

// "1 page", "3 pages".
std::string Counted(int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

void TallyText(DirectoryText& text, Number skip_lines, PageTally& tally) {
  text.SkipHeaderLines(skip_lines);
  // Must be asked before the loop below, which itself can read the text to its end.
  const bool passed_over_whole = text.AtEndOfText();
  int64_t entries = 0;
  // One entry in the whole tally settles the question, so once an earlier text has given one,
  // later texts are only tested for being at their end.
  while (tally.file_entries == 0 && entries == 0 && !text.AtEndOfText()) {
    if (CutEntry(text.ReadDirectoryLine())) entries = 1;
  }
  tally.AddPage(passed_over_whole, entries);
}

void WarnOfEmptyPages(const PageTally& tally, const Settings& settings, RunStatus& status) {
  if (tally.pages == 0 || !DirectoryText::CountsHeaderLines(settings.SkipLines)) return;
  const int64_t skip_lines = RoundHalfEven(settings.SkipLines);
  // When every text is empty and SkipLines is 0, the two counts are equal too, but the setting is
  // not the cause; the case goes on to the warning about file entries.
  if (skip_lines > 0 && tally.texts_passed_over_whole == tally.pages) {
    status.Warn(kConfigurationFile,
                "line 2, SkipLines, passes over " + Counted(skip_lines, "header line") +
                    " at the top of each directory text, which is every line of the " +
                    (tally.pages == 1 ? std::string("text") : Counted(tally.pages, "text")) +
                    " converted, so every page is empty: write the number of header lines the "
                    "texts have, \"0\" for none");
    return;
  }
  if (tally.file_entries > 0) return;
  status.Warn(settings.HtmlDir + "\\",
              (tally.pages == 1 ? std::string("the page converted holds")
                                : "the " + Counted(tally.pages, "page") + " converted hold") +
                  " no file entry (a line of 3 bytes or more that does not start with a "
                  "blank), so the site lists no file: see that the directory-list files name "
                  "the board's file listings, and that SkipLines (line 2 of listora.cfg) "
                  "passes over their header lines only");
}

void WarnOfIndexPageWithoutRows(const PageTally& tally, int64_t conferences_listed,
                                const Settings& settings, RunStatus& status) {
  if (tally.pages > 0 || tally.passed_over > 0 || conferences_listed == 0) return;
  status.Warn(
      settings.HtmlDir + std::string(kIndexPageName),
      "the index page has no row, as the directory-list " +
          (conferences_listed == 1
               ? std::string("file of the conference listed names")
               : "files of the " + Counted(conferences_listed, "conference") + " listed name") +
          " no directory, or the skip list names each one: the set-up check, listora "
          "--check, tells what became of each");
}

}  // namespace listora
