#ifndef LISTORA_HTML_INDEX_PAGE_H_
#define LISTORA_HTML_INDEX_PAGE_H_

#include <cstddef>
#include <string_view>

#include "config/settings.h"
#include "host/file_system.h"
#include "text/text_lines.h"

namespace listora {

// The blanks that centre the index page's title, the board name + " File Directory Links", in
// 80 columns. A board name of 61 characters or more leaves no room for it (error 5), and a run
// stops at its index page, with a failure of `board_file`, the DOS path of the PCBOARD.DAT the
// name is read from.
size_t IndexTitleIndent(std::string_view bbs_name, std::string_view board_file);

// The lines under the index page's title that link what a run writes besides the pages.
struct IndexPageLinks {
  bool find_page = false;  // the search page (--find)
  bool feed = false;       // the feed of the newest files (--feed), after the search page's
};

// The index page: a table of every page written, by conference and description, each
// description linking to "http://" + WebBase + "/DERIR" + digits + ".HTM". Reads the
// "contents.$$$" lines in page order. The title needs a board name that fits it
// (IndexTitleIndent).
void WriteIndexPage(TextLineReader& contents, TextLineWriter& page, std::string_view bbs_name,
                    std::string_view board_file, std::string_view web_base,
                    IndexPageLinks links = {});

// The index stage: "contents.$$$" into HtmlDir + "\dovora.htm".
void WriteIndexPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                        IndexPageLinks links = {});

}  // namespace listora

#endif  // LISTORA_HTML_INDEX_PAGE_H_
