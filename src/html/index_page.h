#ifndef LISTORA_HTML_INDEX_PAGE_H_
#define LISTORA_HTML_INDEX_PAGE_H_

#include <string_view>

#include "config/settings.h"
#include "host/file_system.h"
#include "text/text_lines.h"

namespace listora {

// The index page: a table of every page written, by conference and description, each
// description linking to "http://" + WebBase + "/DERIR" + digits + ".HTM". Reads the
// "contents.$$$" lines in page order. A board name of 61 characters or more leaves no room
// for the centred title (error 5).
void WriteIndexPage(TextLineReader& contents, TextLineWriter& page, std::string_view bbs_name,
                    std::string_view web_base);

// The index stage: "contents.$$$" into HtmlDir + "\dovora.htm".
void WriteIndexPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name);

}  // namespace listora

#endif  // LISTORA_HTML_INDEX_PAGE_H_
