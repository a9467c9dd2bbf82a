#ifndef LISTORA_HTML_FIND_PAGE_H_
#define LISTORA_HTML_FIND_PAGE_H_

#include <string_view>

#include "config/settings.h"
#include "host/file_system.h"
#include "text/text_lines.h"

namespace listora {

// The search page "dovfind.htm": finds the board's files by words, by names with wildcards
// and by listing date in the browser, and shows a directory's files, from the data that
// FindData writes beside it. `feed_link`: its head names the feed "dovnew.xml" (--feed).
void WriteFindPage(TextLineWriter& page, std::string_view bbs_name, bool feed_link = false);

// HtmlDir + "\\dovfind.htm", under a temporary name until it is complete.
void WriteFindPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                       bool feed_link = false);

}  // namespace listora

#endif  // LISTORA_HTML_FIND_PAGE_H_
