#ifndef LISTORA_RUN_CHECK_REPORT_H_
#define LISTORA_RUN_CHECK_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/failure.h"
#include "text/byte_stream.h"

namespace listora {

// The set-up check's report, one line per setting and per file, and whether a run could go
// ahead. Texts from the settings and the board are shown in double quotes with their code page
// 437 glyphs, so that a blank at the end of a setting shows and no control byte of a board's
// file reaches the terminal; host paths are shown as the host has them.
class CheckReport {
 public:
  explicit CheckReport(ByteSink& out) : out_(out) {}

  // A file or folder the run uses: its label, its DOS path as the settings or the board give
  // it (none for the program's own files, which have no DOS path), the host path it maps to
  // (none when its drive is not in the map) and its status.
  void File(std::string_view label, std::optional<std::string_view> dos_path,
            const std::optional<std::string>& host_path, std::string_view status);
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

// Bytes of the board as its screen shows them: control bytes and bytes of 128 or more as
// their code page 437 glyphs in UTF-8.
std::string BoardText(std::string_view text);

}  // namespace listora

#endif  // LISTORA_RUN_CHECK_REPORT_H_
