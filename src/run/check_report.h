#ifndef LISTORA_RUN_CHECK_REPORT_H_
#define LISTORA_RUN_CHECK_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "text/byte_stream.h"

namespace listora {

// The set-up check's report, one line per setting and per file, and whether a run could go
// ahead. Every text but the host path is the check's own words and DOS-side text, shown as the
// screen shows it with each control byte as \xHH; a DOS path or setting stands in double quotes,
// so that a blank at its end shows. A host path shows as its printable UTF-8.
class CheckReport {
 public:
  explicit CheckReport(ByteSink& out) : out_(out) {}

  // A file or folder the run uses: its label, its DOS path as the settings or the board give
  // it (none for the program's own files, which have no DOS path), the host path it maps to
  // (none when its drive is not in the map) and its status. The label and the status are
  // shown by the DOS-side rule: a host path has its place in the line, not in the status.
  // `host_reason`, host-side text such as "htm does not exist in /var/www", follows the
  // status when there is one, shown as a host path is.
  void File(std::string_view label, std::optional<std::string_view> dos_path,
            const std::optional<std::string>& host_path, std::string_view status,
            std::string_view host_reason = {});
  // A setting that names no file: its text as read and what the run makes of it.
  void Setting(std::string_view label, std::string_view text, std::string_view meaning);
  void Line(std::string_view text);

  // A run would stop with an error report; the status of a line says where.
  void MarkStop() { stops_ = true; }
  bool RunCanGoAhead() const { return !stops_; }

 private:
  void Quote(std::string_view board_text);
  void End();

  ByteSink& out_;
  std::string line_;
  bool stops_ = false;
};

// "error 76 (folder not found)".
std::string FailureText(const Failure& failure);

// "1 page", "2 pages"; `plural` for a noun that does not take an "s".
std::string Count(int64_t count, std::string_view noun, std::string_view plural = {});

}  // namespace listora

#endif  // LISTORA_RUN_CHECK_REPORT_H_
