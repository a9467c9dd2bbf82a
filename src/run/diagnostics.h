#ifndef LISTORA_RUN_DIAGNOSTICS_H_
#define LISTORA_RUN_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "base/failure.h"
#include "host/file_system.h"
#include "text/byte_stream.h"

namespace listora {

// The operator's lines for standard error: what stopped the run, what a policy passed over,
// and the set-up mistakes to fix, each naming the file by its DOS path and by the host path
// it was mapped to. They are kept until the last screen is out, so that they never break the
// drawing on a terminal and follow the plain screen off one. What a line takes from outside is
// made printable here: the DOS-side texts as the screen shows them, the host paths and a
// failure's reason as printable UTF-8.
class Diagnostics {
 public:
  // `at_once`, when given, takes the lines that cannot wait for the end of the run.
  explicit Diagnostics(FileSystem& fs, ByteSink* at_once = nullptr) : fs_(fs), at_once_(at_once) {}

  // The general policy's report.
  void Stopped(const Failure& failure);
  // A failure that the conference or the directory policy passed over.
  void PassedOver(const Failure& failure, std::string_view passed_over);
  void Warn(std::string_view file, std::string_view warning);
  // A warning that concerns no one DOS file: `warning` names what it concerns itself, and is
  // shown by the host-side rule (DOS text in it already made printable stays as it is).
  void Warn(std::string_view warning);
  // A whole line that the operator needs while the run still goes on: written at once where
  // there is somewhere to, kept with the others otherwise.
  void AtOnce(std::string_view line);
  // A line of the program's own words after "listora: ", whose texts from outside are made
  // printable already.
  void Tell(std::string_view printable_line);

  // Every line so far, each ended by a line feed.
  const std::string& text() const { return text_; }

 private:
  // "error 53 (file not found) at C:\X (host/X): reason [line number 100]", the part from
  // " at " on only for a failure of a file.
  void AppendFailure(const Failure& failure);
  // "C:\X (host/X)", or the DOS path alone when it cannot be mapped.
  void AppendPaths(std::string_view dos_path);

  FileSystem& fs_;
  ByteSink* at_once_;
  std::string text_;
};

}  // namespace listora

#endif  // LISTORA_RUN_DIAGNOSTICS_H_
