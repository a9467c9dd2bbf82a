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

// The writers below put a piece straight into a buffer, for the lines written by the million.
// The fast one reads and writes whole 16-byte blocks: the caller lets the text be read for
// kEscapeReadMargin bytes past its end, and makes room for kRoomPerByte bytes for each byte of
// the text and kEscapeReadMargin more. Each returns the end of what it wrote.
constexpr size_t kRoomPerByte = 7;
constexpr size_t kEscapeReadMargin = 16;

// As EscapeCp437Html: the lines of the directory texts keep their letters and box art. Sixteen
// bytes at a step where the machine has SSE2.
char* WriteEscapedCp437Html(char* out, std::string_view text);
// The same, one byte at a time: the portable form, built everywhere, used where there is no
// SSE2 and as the tests' oracle of the fast form. It reads nothing past the end of the text.
char* WriteEscapedCp437HtmlByBytes(char* out, std::string_view text);

// A piece of a link's href: every byte but the letters, digits and - . _ ~ ! $ & ' ( ) * + , ;
// = @ / as "%" and two upper-case hex digits, then & as "&amp;". So "#" and "%" in a DOS file
// name reach the file instead of starting a fragment, and no piece can start a scheme (":").
char* WriteEscapedHref(char* out, std::string_view text);
// The same piece as a browser reads it from the page: "&" as it is, not as its entity.
void AppendHrefAsRead(std::string_view text, std::string& out);

}  // namespace listora

#endif  // LISTORA_HTML_HTML_ESCAPE_H_
