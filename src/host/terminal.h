#ifndef LISTORA_HOST_TERMINAL_H_
#define LISTORA_HOST_TERMINAL_H_

#include <string_view>

#include "text/byte_stream.h"

namespace listora {

// The program's standard output, where the screen is shown. A write that fails (a full
// device, a closed descriptor, a pipe whose reader has gone) drops the rest of the screen and
// is remembered, so that the program can say so and not end as if all was well.
class StandardOutput : public ByteSink {
 public:
  // True when standard output is a terminal, so that the screen can be drawn live.
  static bool IsTerminal();
  void WriteBytes(std::string_view bytes) override;
  // Reports a failed write on standard error; true when there was one.
  bool ReportFailedWrite() const;

 private:
  int error_ = 0;  // the errno of the first failed write
};

// The program's standard error, written at once, for a line the operator needs while the
// run goes on. A line that cannot be written is lost: nothing else depends on it.
class StandardError : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override;
};

// Holds each closed one of standard input, output and error open on /dev/null for reading,
// so that no file of the run takes its number: writes to a closed standard output then fail
// as they should, and a line meant for standard error never lands in a file of the run.
void HoldClosedStandardDescriptors();

}  // namespace listora

#endif  // LISTORA_HOST_TERMINAL_H_
