#ifndef LISTORA_HTML_HTML_ESCAPE_H_
#define LISTORA_HTML_HTML_ESCAPE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace listora {

// Text from the board's files as it goes into a page: & < > and " as entities, nothing else
// changed, so that a caller's file description cannot put markup or script into the pages.
std::string EscapeHtml(std::string_view text);

// As EscapeHtml, and every byte of 128 or more as the numeric character reference of its
// code page 437 glyph (0x8F as "&#197;"), so that the board's names read the same in every
// browser, whatever character set it takes the page to be in.
std::string EscapeCp437Html(std::string_view text);

// The writers below put a piece straight into a buffer, for the lines written by the million:
// the caller makes room for kRoomPerByte bytes for each byte of the text and kMargin more, and
// lets the text be read for kMargin bytes past its end. Each returns the end of what it wrote.
constexpr size_t kRoomPerByte = 6;
constexpr size_t kMargin = 16;

// As EscapeHtml.
char* WriteEscapedHtml(char* out, std::string_view text);

// A piece of a link's href: every byte but the letters, digits and - . _ ~ ! $ & ' ( ) * + , ;
// = @ / as "%" and two upper-case hex digits, then & as "&amp;". So "#" and "%" in a DOS file
// name reach the file instead of starting a fragment, and no piece can start a scheme (":").
char* WriteEscapedHref(char* out, std::string_view text);

}  // namespace listora

#endif  // LISTORA_HTML_HTML_ESCAPE_H_
