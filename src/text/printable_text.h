#ifndef LISTORA_TEXT_PRINTABLE_TEXT_H_
#define LISTORA_TEXT_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace listora {

// Text from outside the program as the operator's terminal is given it on standard error and
// in the set-up check's report: no byte of a board's file, a setting or a host folder name may
// move the cursor, retitle the window or make the terminal type a reply into the shell. A byte
// that cannot be shown as it stands is written as \xHH (two upper-case hex digits).

// DOS-side text (names, DOS paths, settings, list lines) as the screen shows it: each byte as
// the UTF-8 of its code page 437 glyph, except the control bytes 0-31 and 127, which are \xHH.
std::string PrintableDosText(std::string_view dos_text);

// A host path, or host-side text that holds host paths (a failure's reason): its bytes where
// they form valid UTF-8 that is no control character (C0, DEL, C1, and the bidirectional
// controls, which reorder what a terminal shows), and \xHH for every byte of an invalid,
// overlong, surrogate or control sequence.
std::string PrintableHostText(std::string_view host_text);

}  // namespace listora

#endif  // LISTORA_TEXT_PRINTABLE_TEXT_H_
