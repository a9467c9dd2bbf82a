#ifndef LISTORA_HOST_TERMINAL_H_
#define LISTORA_HOST_TERMINAL_H_

#include <string_view>

#include "text/byte_stream.h"

namespace listora {

// The program's standard output, where the screen is shown.
class StandardOutput : public ByteSink {
 public:
  // True when standard output is a terminal, so that the screen can be drawn live.
  static bool IsTerminal();
  void WriteBytes(std::string_view bytes) override;
};

}  // namespace listora

#endif  // LISTORA_HOST_TERMINAL_H_
