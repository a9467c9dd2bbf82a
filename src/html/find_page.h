#ifndef LISTORA_HTML_FIND_PAGE_H_
#define LISTORA_HTML_FIND_PAGE_H_

#include <string_view>

#include "config/settings.h"
#include "host/file_system.h"
#include "text/text_lines.h"

namespace listora {

// The search page "dovfind.htm": finds the board's files by words, by names with wildcards
// and by listing date in the browser, from the data that FindData writes beside it.
void WriteFindPage(TextLineWriter& page, std::string_view bbs_name);

// HtmlDir + "\\dovfind.htm", under a temporary name until it is complete.
void WriteFindPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name);

}  // namespace listora

#endif  // LISTORA_HTML_FIND_PAGE_H_
