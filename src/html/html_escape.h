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

// The writers below put a piece straight into a buffer, for the lines written by the million,
// and return the end of what they wrote. Each may write anywhere in the room stated for it
// here, also past that end, and needs no more: the rooms are exact, and the tests give each
// writer buffers of exactly that size.
//
// The most one byte becomes: the reference of a glyph of U+03E8 or above ("&#9472;").
constexpr size_t kRoomPerByte = 7;
// The block-wise writer loads and stores 16 bytes at a step, from wherever the text still has a
// byte: it reads up to kEscapeReadMargin bytes past the end of the text, which the caller lets
// it read, and stores a block from the last byte's place in the room.
constexpr size_t kEscapeBlock = 16;
constexpr size_t kEscapeReadMargin = kEscapeBlock - 1;

// As EscapeCp437Html: the lines of the directory texts keep their letters and box art. Sixteen
// bytes at a step where the machine has SSE2.
char* WriteEscapedCp437Html(char* out, std::string_view text);
constexpr size_t EscapedCp437HtmlRoom(size_t text_bytes) {
  return text_bytes == 0 ? 0 : kRoomPerByte * (text_bytes - 1) + kEscapeBlock;
}
// The same, one byte at a time: the portable form, built everywhere, used where there is no
// SSE2 and as the tests' oracle of the fast form. It reads nothing past the end of the text; a
// reference is copied as 8 bytes, one past the longest.
char* WriteEscapedCp437HtmlByBytes(char* out, std::string_view text);
constexpr size_t EscapedCp437HtmlByBytesRoom(size_t text_bytes) {
  return text_bytes == 0 ? 0 : kRoomPerByte * (text_bytes - 1) + 8;
}

// A piece of a link's href: every byte but the letters, digits and - . _ ~ ! $ & ' ( ) * + , ;
// = @ / as "%" and two upper-case hex digits, then & as "&amp;". So "#" and "%" in a DOS file
// name reach the file instead of starting a fragment, and no piece can start a scheme (":").
char* WriteEscapedHref(char* out, std::string_view text);
constexpr size_t EscapedHrefRoom(size_t text_bytes) { return 5 * text_bytes; }
// The same piece as a browser reads it from the page: "&" as it is, not as its entity.
void AppendHrefAsRead(std::string_view text, std::string& out);

}  // namespace listora

#endif  // LISTORA_HTML_HTML_ESCAPE_H_
