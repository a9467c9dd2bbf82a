#ifndef LISTORA_RUN_COMMAND_LINE_H_
#define LISTORA_RUN_COMMAND_LINE_H_

#include <span>
#include <string>
#include <string_view>

namespace listora {

// What the command line asks for. No argument is the conversion run, exactly as ever, so that
// an old cron line keeps its meaning; the options only quieten it or put the check in its
// place, or add the search page, the feed or the link tree. -q, -n, -f, -F and -l go together,
// also as one "-qnfFl"; -h, --help and --version stand alone.
struct CommandLine {
  enum class Action { kConvert, kCheck, kHelp, kVersion, kUsageError };
  Action action = Action::kConvert;
  bool quiet = false;  // off a terminal, a run or check that ends well prints nothing
  // For kUsageError, what was not understood, told before the usage line: "\"--bogus\" is not
  // understood".
  std::string not_understood;
  bool find = false;       // a run writes the search page and its data too; a check is the same
  bool feed = false;       // a run writes the feed of the newest files too; a check is the same
  bool link_tree = false;  // a run makes the link tree too; a check says where it goes
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// Whether the end of a run or check, its last screen or its report, is printed: always on a
// terminal and without -q; with -q off a terminal only when it did not end well, so that cron
// mails what needs the operator and nothing else.
bool PrintsTheEnd(bool quiet, bool is_terminal, bool ended_well);

// The line standard error gets for an unknown option or a wrong combination, after
// "listora: " and the argument that was not understood.
inline constexpr std::string_view kUsageLine =
    "usage: listora [-q | --quiet] [-n | --check] [-f | --find] [-F | --feed] "
    "[-l | --link-tree] | -h | --help | --version\n";

// What --help prints.
inline constexpr std::string_view kHelpText =
    "Usage: listora [-q | --quiet] [-n | --check] [-f | --find] [-F | --feed]\n"
    "               [-l | --link-tree]\n"
    "       listora -h | --help | --version\n"
    "Converts the file directories of a PCBoard board into HTML pages. Every\n"
    "setting comes from listora.cfg in the current folder, the drive letters\n"
    "of its paths from listora.drv beside it. With no option the program makes\n"
    "one conversion run.\n"
    "\n"
    "  -q, --quiet    off a terminal, print nothing when the run ends well\n"
    "                 (the form for cron); a stopped run prints its report\n"
    "  -n, --check    read the settings, the drive map and the board's files\n"
    "                 as a run would and print each setting and file with its\n"
    "                 host path and whether it is there, then how many pages a\n"
    "                 run would write; write nothing. Exit status 0 when a run\n"
    "                 could go ahead, 1 when it would stop\n"
    "  -f, --find     also write the search page dovfind.htm and its data\n"
    "                 dovfind.js into HtmlDir, linked from the index page: it\n"
    "                 finds files by words, by names with * and ?, and by\n"
    "                 listing date, and shows each directory's files in a\n"
    "                 layout that reads on a phone; with -n the check is the\n"
    "                 same as without\n"
    "  -F, --feed     also write dovnew.xml into HtmlDir, an Atom feed of the\n"
    "                 100 newest dated files, linked from the index page and\n"
    "                 named by the search page; with -n the check is the same\n"
    "                 as without\n"
    "  -l, --link-tree\n"
    "                 also keep the folder dovfiles in HtmlDir: a symbolic link\n"
    "                 for each file the pages link, at the path of its href, to\n"
    "                 the file, never to one the run reads. Serve HtmlDir alone,\n"
    "                 with UrlBase http:// + WebBase + /dovfiles/; with -n the\n"
    "                 check says where the tree goes\n"
    "  -h, --help     print this help\n"
    "      --version  print the version\n"
    "-q, -n, -f, -F and -l go together, also as -qnfFl; -h, --help and --version\n"
    "stand alone.\n"
    "\n"
    "See listora(1) for the configuration, the drive map and the files.\n";

}  // namespace listora

#endif  // LISTORA_RUN_COMMAND_LINE_H_
