#ifndef LISTORA_HOST_CP437_H_
#define LISTORA_HOST_CP437_H_

#include <string_view>

namespace listora {

// The UTF-8 text of the glyph a DOS screen shows for `byte`, so that screen contents printed
// on the host never carry control bytes.
std::string_view Cp437Glyph(unsigned char byte);

}  // namespace listora

#endif  // LISTORA_HOST_CP437_H_
