/*
 * Builds each report line in one member string and hands it to the sink in a single write. File,
 * Setting and Line each begin by assigning that string, which drops the previous line, then append
 * their parts and finish with End. Variable text goes through a printable conversion first,
 * DOS-side and host-side text each by its own.
 */
#include "run/check_report.h"

#include "base/error_number.h"
#include "host/drive_map.h"
#include "text/printable_text.h"

namespace listora {

void CheckReport::File(std::string_view label, std::optional<std::string_view> dos_path,
                       const std::optional<std::string>& host_path, std::string_view status,
                       std::string_view host_reason) {
  line_ = PrintableDosText(label);
  if (dos_path) {
    line_ += ' ';
    Quote(*dos_path);
  }
  line_ += " -> ";
  // With no host path, "w:\WEB" names drive w: as unmapped. An empty DOS path fails the size test
  // before its first character is read, and ends at "(no host path)".
  if (host_path) {
    line_ += PrintableHostText(*host_path);
  } else if (dos_path && dos_path->size() >= 2 && IsDriveLetter((*dos_path)[0]) &&
             (*dos_path)[1] == ':') {
    line_ += "(drive ";
    line_ += PrintableDosText(dos_path->substr(0, 2));
    line_ += " is not in listora.drv)";
  } else {
    line_ += "(no host path)";
  }
  line_ += ": ";
  line_ += PrintableDosText(status);
  if (!host_reason.empty()) {
    line_ += ": ";
    line_ += PrintableHostText(host_reason);
  }
  End();
}

void CheckReport::Setting(std::string_view label, std::string_view text, std::string_view meaning) {
  line_ = PrintableDosText(label);
  line_ += ' ';
  Quote(text);
  line_ += ": ";
  line_ += PrintableDosText(meaning);
  End();
}

void CheckReport::Line(std::string_view text) {
  line_ = PrintableDosText(text);
  End();
}

void CheckReport::Quote(std::string_view board_text) {
  line_ += '"';
  line_ += PrintableDosText(board_text);
  line_ += '"';
}

void CheckReport::End() {
  line_ += '\n';
  out_.WriteBytes(line_);
}

std::string FailureText(const Failure& failure) { return ErrorNumberText(failure.error_number()); }

std::string Count(int64_t count, std::string_view noun, std::string_view plural) {
  std::string counted = std::to_string(count) + " ";
  // Only exactly 1 is singular, so zero pages gives "0 pages".
  if (count == 1) return counted + std::string(noun);
  return counted + (plural.empty() ? std::string(noun) + "s" : std::string(plural));
}

}  // namespace listora
