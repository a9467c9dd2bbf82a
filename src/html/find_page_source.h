#ifndef LISTORA_HTML_FIND_PAGE_SOURCE_H_
#define LISTORA_HTML_FIND_PAGE_SOURCE_H_

#include <string_view>

namespace listora {

// The search page's own files, src/html/find_page/, as the build embeds them (a generated
// source): the page with its marks, its style sheet, and its script in two parts, the matching
// of words and names (which the tests run in Node.js) and the page's own.
extern const std::string_view kFindPageHtml;
extern const std::string_view kFindPageStyle;
extern const std::string_view kFindPageMatching;
extern const std::string_view kFindPageScript;

}  // namespace listora

#endif  // LISTORA_HTML_FIND_PAGE_SOURCE_H_
