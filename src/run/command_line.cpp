#include "run/command_line.h"

namespace listora {
namespace {

using Action = CommandLine::Action;

// Takes one option into `line`; false for an option the program does not know.
bool TakeOption(std::string_view option, CommandLine& line, bool& alone) {
  if (option == "q" || option == "--quiet") {
    line.quiet = true;
  } else if (option == "n" || option == "--check") {
    line.action = Action::kCheck;
  } else if (option == "h" || option == "--help") {
    line.action = Action::kHelp;
    alone = true;
  } else if (option == "--version") {
    line.action = Action::kVersion;
    alone = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  const CommandLine wrong{Action::kUsageError, false};
  bool alone = false;  // an option given that takes no other
  size_t options = 0;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("--")) {
      if (!TakeOption(argument, line, alone)) return wrong;
      ++options;
      continue;
    }
    // "-qn": single letters after one dash.
    if (argument.size() < 2 || argument[0] != '-') return wrong;
    for (const char letter : argument.substr(1)) {
      if (!TakeOption(std::string_view(&letter, 1), line, alone)) return wrong;
      ++options;
    }
  }
  if (alone && options > 1) return wrong;
  return line;
}

bool PrintsTheEnd(bool quiet, bool is_terminal, bool ended_well) {
  return !quiet || is_terminal || !ended_well;
}

}  // namespace listora
