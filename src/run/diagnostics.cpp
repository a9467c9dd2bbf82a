/*
 * Builds the operator's report lines in one growing string, text_, which the caller fetches
 * through text(). The public methods open a line with its prefix and close it with a line feed,
 * while AppendFailure and AppendPaths add only the middle, so they can be joined in one line.
 * AtOnce alone can bypass the string.
 */
#include "run/diagnostics.h"

#include <optional>

#include "base/error_number.h"
#include "text/printable_text.h"

namespace listora {

void Diagnostics::Stopped(const Failure& failure) {
  text_ += "listora: ";
  AppendFailure(failure);
  text_ += '\n';
}

void Diagnostics::PassedOver(const Failure& failure, std::string_view passed_over) {
  text_ += "listora: warning: passed over ";
  text_ += PrintableDosText(passed_over);
  text_ += " after ";
  AppendFailure(failure);
  text_ += '\n';
}

void Diagnostics::Warn(std::string_view file, std::string_view warning) {
  text_ += "listora: warning: ";
  AppendPaths(file);
  text_ += ": ";
  text_ += PrintableDosText(warning);
  text_ += '\n';
}

void Diagnostics::Warn(std::string_view warning) {
  text_ += "listora: warning: ";
  text_ += PrintableHostText(warning);
  text_ += '\n';
}

void Diagnostics::AtOnce(std::string_view line) {
  // The line goes out as given, without prefix or line feed, so the caller supplies both. Once
  // written to at_once_ it is not kept in text_ too, or it would appear twice.
  if (at_once_ == nullptr) {
    text_ += line;
    return;
  }
  at_once_->WriteBytes(line);
}

void Diagnostics::Tell(std::string_view printable_line) {
  text_ += "listora: ";
  text_ += printable_line;
  text_ += '\n';
}

void Diagnostics::AppendFailure(const Failure& failure) {
  text_ += ErrorNumberText(failure.error_number());
  if (!failure.dos_path().empty()) {
    text_ += " at ";
    AppendPaths(failure.dos_path());
  }
  if (!failure.reason().empty()) {
    text_ += ": ";
    text_ += PrintableHostText(failure.reason());
  }
  // As the screen's "Error in Line Number" names it.
  text_ += " [line number " + std::to_string(static_cast<int>(failure.point())) + ']';
}

void Diagnostics::AppendPaths(std::string_view dos_path) {
  text_ += PrintableDosText(dos_path);
  // Asked when the line is built, so the host path reflects the drive map set at that moment.
  const std::optional<std::string> host_path = fs_.HostPathOf(dos_path);
  if (!host_path) return;
  text_ += " (";
  text_ += PrintableHostText(*host_path);
  text_ += ')';
}

}  // namespace listora
