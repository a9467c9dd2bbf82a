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
// stops at its index page.
size_t IndexTitleIndent(std::string_view bbs_name);

// The index page: a table of every page written, by conference and description, each
// description linking to "http://" + WebBase + "/DERIR" + digits + ".HTM". Reads the
// "contents.$$$" lines in page order. The title needs a board name that fits it.
// `find_line`: a line under the title links the search page.
void WriteIndexPage(TextLineReader& contents, TextLineWriter& page, std::string_view bbs_name,
                    std::string_view web_base, bool find_line = false);

// The index stage: "contents.$$$" into HtmlDir + "\dovora.htm".
void WriteIndexPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                        bool find_line = false);

}  // namespace listora

#endif  // LISTORA_HTML_INDEX_PAGE_H_
