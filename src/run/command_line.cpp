#include "run/command_line.h"

#include "text/printable_text.h"

namespace listora {
namespace {

using Action = CommandLine::Action;

// Takes one option into `line`; false for an option the program does not know.
bool TakeOption(std::string_view option, CommandLine& line, bool& alone) {
  if (option == "q" || option == "--quiet") {
    line.quiet = true;
  } else if (option == "n" || option == "--check") {
    line.action = Action::kCheck;
  } else if (option == "f" || option == "--find") {
    line.find = true;
  } else if (option == "F" || option == "--feed") {
    line.feed = true;
  } else if (option == "l" || option == "--link-tree") {
    line.link_tree = true;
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
  const auto wrong = [](std::string not_understood) {
    return CommandLine{Action::kUsageError, false, std::move(not_understood), false, false};
  };
  // The argument as the terminal may be given it: a control byte in it shows as \xHH.
  const auto quoted = [](std::string_view argument) {
    return "\"" + PrintableHostText(argument) + "\"";
  };
  bool alone = false;  // an option given that takes no other
  std::string alone_option;
  size_t options = 0;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("--")) {
      if (!TakeOption(argument, line, alone)) return wrong(quoted(argument) + " is not understood");
      ++options;
      if (alone && alone_option.empty()) alone_option = argument;
      continue;
    }
    // "-qn": single letters after one dash.
    if (argument.size() < 2 || argument[0] != '-') {
      return wrong(quoted(argument) + " is not understood: the program takes no file names");
    }
    for (const char letter : argument.substr(1)) {
      if (!TakeOption(std::string_view(&letter, 1), line, alone)) {
        return wrong(quoted(argument) + " is not understood: there is no option -" +
                     PrintableHostText(std::string_view(&letter, 1)));
      }
      ++options;
      if (alone && alone_option.empty()) alone_option = std::string("-") + letter;
    }
  }
  if (alone && options > 1) return wrong(alone_option + " takes no other option");
  return line;
}

bool PrintsTheEnd(bool quiet, bool is_terminal, bool ended_well) {
  return !quiet || is_terminal || !ended_well;
}

}  // namespace listora
