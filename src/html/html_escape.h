#ifndef LISTORA_HTML_HTML_ESCAPE_H_
#define LISTORA_HTML_HTML_ESCAPE_H_

#include <string>
#include <string_view>

namespace listora {

// Text from the board's files as it goes into a page: & < > and " as entities, nothing else
// changed, so that a caller's file description cannot put markup or script into the pages.
std::string EscapeHtml(std::string_view text);

}  // namespace listora

#endif  // LISTORA_HTML_HTML_ESCAPE_H_
