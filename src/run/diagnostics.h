#ifndef LISTORA_RUN_DIAGNOSTICS_H_
#define LISTORA_RUN_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "host/failure.h"
#include "host/file_system.h"

namespace listora {

// The operator's lines for standard error: what stopped the run, what a policy passed over,
// and the set-up mistakes to fix, each naming the file by its DOS path and by the host path
// it was mapped to. They are kept until the last screen is out, so that they never break the
// drawing on a terminal and follow the plain screen off one.
class Diagnostics {
 public:
  explicit Diagnostics(FileSystem& fs) : fs_(fs) {}

  // The general policy's report. `file` names the file for a failure that names none itself.
  void Stopped(const Failure& failure, std::string_view file);
  // A failure that the conference or the directory policy passed over.
  void PassedOver(const Failure& failure, std::string_view file, std::string_view passed_over);
  void Warn(std::string_view file, std::string_view warning);

  // Every line so far, each ended by a line feed.
  const std::string& text() const { return text_; }

 private:
  // "error 53 (file not found) at C:\X (host/X): reason [line number 100]".
  void AppendFailure(const Failure& failure, std::string_view file);
  // "C:\X (host/X)", or the DOS path alone when it cannot be mapped.
  void AppendPaths(std::string_view dos_path);

  FileSystem& fs_;
  std::string text_;
};

}  // namespace listora

#endif  // LISTORA_RUN_DIAGNOSTICS_H_
