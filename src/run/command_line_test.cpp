/*
 * Runs the command line parser and its companions over tables of cases and compares the results
 * with what each row expects. The arguments go straight to the parser as string views, without a
 * program name in front. One table checks the action and the flags, another the exact wording for
 * a refused line, and the remaining tests cover the printing decision and the help text. No state
 * passes from one test to the next, so they can run in any order.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listora {
namespace {

using Action = CommandLine::Action;

// The rows fill these fields by position, so the order of the fields is part of the tables. A flag
// left out at the end of a row is expected to be false, and one before a set flag has to be
// written out: the row for "-l" gives false for quiet, find and feed just to reach link_tree.
struct CommandLineCase {
  std::vector<std::string_view> arguments;
  Action action;
  bool quiet;
  bool find = false;
  bool feed = false;
  bool link_tree = false;
};

// Brackets keep the limits of each argument visible in a failure message: an empty argument gives
// "[]" but no argument at all gives "", and {"-q", "--quiet"} gives "[-q][--quiet]".
std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string joined;
  for (const std::string_view argument : arguments) joined += "[" + std::string(argument) + "]";
  return joined;
}

TEST(CommandLineTest, OptionsAndTheirCombinations) {
  // Letters may be grouped behind one dash in any order, and repeating an option such as -q does
  // no harm, unlike --help. Case counts: -f sets find, -F sets feed, and -Q is an error.
  const CommandLineCase cases[] = {
      {{}, Action::kConvert, false},
      {{"-q"}, Action::kConvert, true},
      {{"--quiet"}, Action::kConvert, true},
      {{"-q", "--quiet"}, Action::kConvert, true},
      {{"-n"}, Action::kCheck, false},
      {{"--check"}, Action::kCheck, false},
      {{"-qn"}, Action::kCheck, true},
      {{"-nq"}, Action::kCheck, true},
      {{"--check", "-q"}, Action::kCheck, true},
      {{"-f"}, Action::kConvert, false, true},
      {{"--find", "-q"}, Action::kConvert, true, true},
      {{"-qf"}, Action::kConvert, true, true},
      {{"-nf"}, Action::kCheck, false, true},
      {{"--find", "--check"}, Action::kCheck, false, true},
      {{"-l"}, Action::kConvert, false, false, false, true},
      {{"--link-tree", "-q"}, Action::kConvert, true, false, false, true},
      {{"-qnfl"}, Action::kCheck, true, true, false, true},
      {{"--link-tree", "--check"}, Action::kCheck, false, false, false, true},
      {{"-lf"}, Action::kConvert, false, true, false, true},
      {{"-qnfFl"}, Action::kCheck, true, true, true, true},
      {{"-h"}, Action::kHelp, false},
      {{"--help"}, Action::kHelp, false},
      {{"--version"}, Action::kVersion, false},
      // Help and version take no other option.
      {{"-h", "-q"}, Action::kUsageError, false},
      {{"-hn"}, Action::kUsageError, false},
      {{"--help", "--help"}, Action::kUsageError, false},
      {{"--version", "--check"}, Action::kUsageError, false},
      {{"--help", "--version"}, Action::kUsageError, false},
      {{"-hf"}, Action::kUsageError, false},
      {{"--version", "--find"}, Action::kUsageError, false},
      {{"-hl"}, Action::kUsageError, false},
      {{"--link-tree", "--help"}, Action::kUsageError, false},
      // Unknown options, and arguments that are no options: the program takes no file names.
      {{"-x"}, Action::kUsageError, false},
      {{"-qx"}, Action::kUsageError, false},
      {{"-Q"}, Action::kUsageError, false},
      {{"--HELP"}, Action::kUsageError, false},
      {{"--quiet=yes"}, Action::kUsageError, false},
      {{"-quiet"}, Action::kUsageError, false},
      {{"-v"}, Action::kUsageError, false},
      {{"-"}, Action::kUsageError, false},
      {{"--"}, Action::kUsageError, false},
      {{""}, Action::kUsageError, false},
      {{"listora.cfg"}, Action::kUsageError, false},
      {{"-q", "listora.cfg"}, Action::kUsageError, false},
      {{"--find=yes"}, Action::kUsageError, false},
      {{"-F"}, Action::kConvert, false, false, true},
      {{"--feed", "--find"}, Action::kConvert, false, true, true},
      {{"-qfF"}, Action::kConvert, true, true, true},
      {{"-nF"}, Action::kCheck, false, false, true},
      {{"-hF"}, Action::kUsageError, false},
      {{"--feed", "--version"}, Action::kUsageError, false},
      {{"--feed=yes"}, Action::kUsageError, false},
      {{"--Feed"}, Action::kUsageError, false},
      {{"-L"}, Action::kUsageError, false},
      {{"--link"}, Action::kUsageError, false},
      {{"--linktree"}, Action::kUsageError, false},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << Joined(c.arguments);
    // A refused line is expected to carry no flags, even those read before the fault: {"-q",
    // "listora.cfg"} and "-qx" both expect quiet to be false.
    EXPECT_EQ(line.quiet, c.quiet) << Joined(c.arguments);
    EXPECT_EQ(line.find, c.find) << Joined(c.arguments);
    EXPECT_EQ(line.feed, c.feed) << Joined(c.arguments);
    EXPECT_EQ(line.link_tree, c.link_tree) << Joined(c.arguments);
  }
}

// What the operator is told of a wrong command line names the argument, and for a letter
// of a group or a combination the option at fault.
TEST(CommandLineTest, NamesWhatIsNotUnderstood) {
  // Each row holds the whole message, so a change of wording in the parser has to be made here
  // too. In a group the first unknown letter is named: in "-nqQ" both n and q are known, which
  // leaves Q. A lone "-" counts as a file name, whereas "--" is refused without that hint.
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view not_understood;
  } cases[] = {
      {{"--bogus"}, "\"--bogus\" is not understood"},
      {{"-q", "--"}, "\"--\" is not understood"},
      {{"-"}, "\"-\" is not understood: the program takes no file names"},
      {{"-q", "board"}, "\"board\" is not understood: the program takes no file names"},
      {{"-quiet"}, "\"-quiet\" is not understood: there is no option -u"},
      {{"-nqQ"}, "\"-nqQ\" is not understood: there is no option -Q"},
      {{"-qh"}, "-h takes no other option"},
      {{"-q", "--help"}, "--help takes no other option"},
      {{"--help", "--version"}, "--help takes no other option"},
      {{"-hn"}, "-h takes no other option"},
      // Shown without a byte that the terminal would take as a command.
      {{"--\x1b[2J"}, "\"--\\x1B[2J\" is not understood"},
      {{"-q\x07"}, "\"-q\\x07\" is not understood: there is no option -\\x07"},
      // The first argument not understood is the one named.
      {{"--bogus", "-x"}, "\"--bogus\" is not understood"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, Action::kUsageError) << Joined(c.arguments);
    EXPECT_EQ(line.not_understood, c.not_understood) << Joined(c.arguments);
  }
  // An accepted line must leave the message empty.
  EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"-qn"}).not_understood, "");
}

TEST(CommandLineTest, QuietSilencesOnlyWhatEndsWellOffATerminal) {
  // All eight combinations of the three inputs are listed, and just one expects false: quiet set,
  // no terminal, ended well. A failed run is therefore reported even when quiet. A failure prints
  // the inputs as digits, 101 for that combination.
  const struct {
    bool quiet;
    bool is_terminal;
    bool ended_well;
    bool printed;
  } cases[] = {
      {false, false, true, true}, {false, false, false, true}, {false, true, true, true},
      {false, true, false, true}, {true, false, true, false},  {true, false, false, true},
      {true, true, true, true},   {true, true, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintsTheEnd(c.quiet, c.is_terminal, c.ended_well), c.printed)
        << c.quiet << c.is_terminal << c.ended_well;
  }
}

// The help names where the settings come from and every option; no line is wider than the
// 80-column screen the operator reads it on.
TEST(CommandLineTest, HelpNamesTheConfigurationAndEveryOption) {
  const std::string help(kHelpText);
  EXPECT_NE(help.find("listora.cfg in the current folder"), std::string::npos);
  // Short and long form are searched for as one string, so the help must keep them together with
  // exactly a comma and one blank between them.
  for (const char* option : {"-q, --quiet", "-n, --check", "-f, --find", "-F, --feed",
                             "-l, --link-tree", "-h, --help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  size_t start = 0;
  // The width leaves out the newline: for "ab\ncd\n" the first pass has start 0 and end 2, the
  // second start 3 and end 5, each a width of 2. The body must move start past the newline before
  // the loop searches again, or the same newline would be found forever.
  for (size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start)) {
    EXPECT_LE(end - start, 80U) << help.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace listora
