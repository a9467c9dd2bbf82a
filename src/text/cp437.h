#ifndef LISTORA_TEXT_CP437_H_
#define LISTORA_TEXT_CP437_H_

#include <string_view>

namespace listora {

// The board's bytes are code page 437, the character set of the PC screen its callers saw.

// The Unicode code point of the glyph code page 437 shows for `byte` (byte 0 as a blank).
char32_t Cp437CodePoint(unsigned char byte);

// The UTF-8 text of that glyph, so that screen contents printed on the host never carry
// control bytes.
std::string_view Cp437Glyph(unsigned char byte);

}  // namespace listora

#endif  // LISTORA_TEXT_CP437_H_
