#ifndef LISTORA_HTML_LINE_END_SCAN_H_
#define LISTORA_HTML_LINE_END_SCAN_H_

#include <cstddef>
#include <string_view>

namespace listora {

// The position of the first CR or LF in `bytes`, or npos: where a line of a directory text
// stops being bytes kept as they are. Sixteen bytes at a step where the machine has SSE2.
size_t FirstLineEnd(std::string_view bytes);

// The same, one byte at a time: the portable form, built everywhere, used where there is no
// SSE2 and as the tests' oracle of the fast form.
size_t FirstLineEndByBytes(std::string_view bytes);

}  // namespace listora

#endif  // LISTORA_HTML_LINE_END_SCAN_H_
