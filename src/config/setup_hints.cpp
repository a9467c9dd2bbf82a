/*
 * Tells the operator where the configuration is taken literally in a way that was probably not
 * meant, quoting what was written, what it is read as and how to write it instead. The checks run
 * at different times: line ends while the file is read, most settings once they are derived, and
 * the conference list only when the board's size and the number of selected conferences are known.
 * Their one output is RunStatus, so the wording has to follow the rules by which the settings are
 * really read.
 */
#include "config/setup_hints.h"

#include <algorithm>
#include <cmath>

#include "config/selection_list.h"
#include "config/work_files.h"
#include "text/numbers.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The setting names of the 13 lines, as the operator's documentation calls them.
constexpr std::array<std::string_view, kSettingsLines> kSettingNames = {
    "IndexFile", "SkipLines", "HtmlDir",  "PcbDir",    "SkipFile",   "MembersFile", "FtpHost",
    "WebBase",   "UrlBase",   "LinkMode", "MainBoard", "ConfSelect", "DebugSwitch"};

std::string LineName(size_t index) {
  return "line " + std::to_string(index + 1) + ", " + std::string(kSettingNames[index]) + ",";
}

// A keyword line is compared whole, so "ALL " is not ALL; only a keyword whose blanks change
// what the line means is worth telling.
void WarnOfBlanksAround(const std::array<std::string, kSettingsLines>& lines, size_t index,
                        std::string_view keyword, std::string_view taken_as, RunStatus& status) {
  const std::string& line = lines[index];
  // Silent for the exact keyword, which works, and for text that is not the keyword even when
  // trimmed, which may be a real name. "all " passes both tests and is told.
  if (UpperCase(line) == keyword || UpperCase(TrimBlanks(line)) != keyword) return;
  status.Warn(kConfigurationFile, LineName(index) + " reads \"" + line + "\" and so is " +
                                      std::string(taken_as) + ", not " + std::string(keyword) +
                                      ": remove the blanks around " + std::string(keyword));
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Empty text is not digits, so a range with one side missing, such as "3-", fails the test for
// both sides.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "1 header line", "3 header lines".
std::string Counted(int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// The text with the blanks and tabs that a number ignores taken out.
std::string WithoutBlanks(std::string_view text) {
  // Blanks inside the text go too, so "1 2" becomes "12", unlike with TrimBlanks.
  std::string squeezed;
  for (const char c : text) {
    if (c != ' ' && c != '\t') squeezed.push_back(c);
  }
  return squeezed;
}

constexpr std::string_view kWriteHeaderLines =
    "write the number of header lines at the top of the directory texts in digits, \"0\" for "
    "none";

// SkipLines is read by the numeric rule, which takes a number from whatever it can: "two" is 0,
// "3x" is 3, and a count that is negative or not whole is never reached, so that every text is
// passed over whole. Digits alone, blanks around them, and an empty line (0) are as meant.
void WarnOfSkipLinesForm(const std::string& line, Number skip_lines, RunStatus& status) {
  const std::string_view written = TrimBlanks(line);
  // Only the outer blanks were trimmed, so "1 2" is still told here.
  if (written.empty() || IsDigits(written)) return;
  std::string taken;
  if (!IsCount(skip_lines)) {
    taken = std::string(skip_lines < 0 ? "as a number below 0" : "as a number that is not whole") +
            ", so every directory text is passed over whole and every page is empty";
  } else {
    // The count is shown as the number rule read it: "3x" is told as 3 with "3 header lines are",
    // "two" as 0 with "no header line is".
    const int64_t count = RoundHalfEven(skip_lines);
    taken = "as " + std::to_string(count) + ", so " +
            (count == 0 ? std::string("no header line is")
                        : Counted(count, "header line") + (count == 1 ? " is" : " are")) +
            " passed over";
  }
  status.Warn(kConfigurationFile, LineName(1) + " reads \"" + line + "\" " + taken + ": " +
                                      std::string(kWriteHeaderLines));
}

// "conference 3", "conferences 1 to 3", "no conference": what a row of the walk yields.
std::string SelectedText(const std::optional<ConferenceSpan>& span) {
  if (!span) return "no conference";
  if (span->first == span->last) return "conference " + std::to_string(span->first);
  return "conferences " + std::to_string(span->first) + " to " + std::to_string(span->last);
}

// "5", "1-3", "0.5": the bounds an item reads as.
std::string RangeText(const ConferenceRange& range) {
  const auto bound = [](Number value) { return (value < 0 ? "-" : "") + Digits(value); };
  if (range.From == range.To) return bound(range.From);
  return bound(range.From) + "-" + bound(range.To);
}

// Gives at most one warning for an item. The form is judged first, since the later tests compare
// bounds that mean something only when both were written in digits.
void WarnOfSelectionItem(std::string_view item, Number num_of_conferences, RunStatus& status) {
  const std::string squeezed = WithoutBlanks(item);
  if (squeezed.empty()) return;  // an empty item, as ",5" gives: it selects nothing, unsaid
  const ConferenceRange range = RangeOfItem(item);
  const std::optional<ConferenceSpan> span = SpanOfRange(range, num_of_conferences);
  const std::string named = LineName(11) + " item \"" + std::string(item) + "\"";
  const size_t dash = squeezed.find('-');
  // Splits at the first dash, so "2-5" passes, while "1-2-3" leaves "2-3" on the right and fails,
  // and "-3" fails for its empty left side.
  const bool understood =
      IsDigits(squeezed) || (dash != std::string::npos && IsDigits(squeezed.substr(0, dash)) &&
                             IsDigits(squeezed.substr(dash + 1)));
  if (!understood) {
    status.Warn(kConfigurationFile,
                named + " is neither a conference number nor a range such as 2-5: it reads as " +
                    RangeText(range) + ", which selects " + SelectedText(span) +
                    ": write conference numbers and ranges, such as 1-3,7");
    return;
  }
  // A fraction is dropped and a negative number counts as 0, so the message never names a
  // conference below 0.
  const int64_t last =
      static_cast<int64_t>(std::max(0.0, std::floor(static_cast<double>(num_of_conferences))));
  const std::string last_text = last == 0
                                    ? "the board has no conference but the main board"
                                    : "the board's last conference is " + std::to_string(last);
  // Must come before the test for 0: "3-0" also ends at 0 but is told as backwards, with "0-3" as
  // the way to write it.
  if (range.From > range.To) {
    status.Warn(kConfigurationFile, named +
                                        " runs backwards, so it selects no conference: write "
                                        "it \"" +
                                        RangeText({range.To, range.From}) + "\"");
  } else if (range.To == 0) {
    // The bounds are digits and in order here, so an upper bound of 0 means the item is 0 alone.
    // "0-3" does not come this way.
    status.Warn(kConfigurationFile,
                named +
                    " names the main board, which ConfSelect never selects: line 11, "
                    "MainBoard, YES converts it");
  } else if (!span || span->last < RoundHalfEven(range.To)) {
    // The span ends short of the bound written: with 5 as the last conference, "3-9" is told as
    // selecting conferences 3 to 5.
    status.Warn(kConfigurationFile, named + " goes beyond the board's conferences (" + last_text +
                                        "), so it selects " + SelectedText(span) +
                                        ": write the conferences the board has, or ALL");
  }
}

}  // namespace

std::optional<std::string_view> SchemeOfWebBase(std::string_view web_base) {
  const size_t end = web_base.find("://");
  if (end == std::string_view::npos || end == 0 || !IsAsciiLetter(web_base[0])) {
    return std::nullopt;
  }
  for (const char c : web_base.substr(0, end)) {
    const bool digit = c >= '0' && c <= '9';
    // A "/" or "?" before the separator ends the search, which keeps an address inside a query
    // from passing as a scheme.
    if (!IsAsciiLetter(c) && !digit && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return web_base.substr(0, end + 3);
}

void WarnOfUnixLineEnds(RunStatus& status) {
  // The command replaces any carriage returns at a line's end with exactly one, so lines that
  // already end in CR LF stay as they are and a second run changes nothing.
  status.Warn(kConfigurationFile,
              "its lines end in line feeds alone, so they read as one line: give them CR LF "
              "ends with  sed -i 's/\\r*$/\\r/' listora.cfg  (or unix2dos listora.cfg)");
}

// Each index and keyword here repeats a comparison made in SettingsFromLines or HasSkipList, and
// must change together with it. LinkMode is tested for two keywords, of which one line can match
// only one. A blank around NO needs no warning, as any other text means no links too.
void WarnOfSettingMistakes(const std::array<std::string, kSettingsLines>& lines,
                           const Settings& settings, RunStatus& status) {
  WarnOfBlanksAround(lines, 4, "NONE", "the name of a skip list", status);
  WarnOfBlanksAround(lines, 5, "ALL", "the name of a members list", status);
  WarnOfBlanksAround(lines, 9, "FTP", "no links", status);
  WarnOfBlanksAround(lines, 9, "URL", "no links", status);
  WarnOfBlanksAround(lines, 10, "YES", "off", status);
  WarnOfBlanksAround(lines, 11, "ALL", "a list that selects no conference", status);
  WarnOfBlanksAround(lines, 12, "DEBUG ON", "off", status);
  WarnOfSkipLinesForm(lines[1], settings.SkipLines, status);
  // Page names are joined to HtmlDir by plain concatenation and begin with a backslash, so an
  // empty HtmlDir leaves a path from the root.
  if (settings.HtmlDir.empty()) {
    status.Warn(kConfigurationFile,
                LineName(2) +
                    " is empty, so the pages go to the top folder \\: write the "
                    "folder of the pages there, such as C:\\WEB");
  }
  if (const std::optional<std::string_view> scheme = SchemeOfWebBase(settings.WebBase)) {
    const std::string written(*scheme);
    status.Warn(kConfigurationFile,
                LineName(7) + " \"" + settings.WebBase + "\" begins with \"" + written +
                    "\", so the index page's links, which put \"http://\" before it, begin "
                    "\"http://" +
                    written + "\": leave out \"" + written + "\", as in \"" +
                    settings.WebBase.substr(written.size()) + "\"");
  }
  const std::string_view url_base = TrimBlanks(settings.UrlBase);
  // Tested on the trimmed text, so a blank after the closing "/" is not told. An empty UrlBase is
  // told, but only in URL mode.
  if (settings.LinkMode == LinkKind::kUrl && !url_base.ends_with('/')) {
    status.Warn(kConfigurationFile,
                LineName(8) + " \"" + std::string(url_base) +
                    "\" does not end in \"/\", so every link runs it into the file's folder: "
                    "end it with \"/\"");
  }
}

// Tests nothing itself: the caller has to have found the blank, and gives the line number as it is
// to be shown.
void WarnOfBlankAroundMembersLine(std::string_view members_file, int line_number,
                                  std::string_view line, RunStatus& status) {
  status.Warn(members_file, "line " + std::to_string(line_number) + " \"" + std::string(line) +
                                "\" has a blank before or after the path, so it matches no "
                                "directory and that directory's page is for members only: "
                                "remove the blank");
}

void WarnOfConferenceSelection(const Settings& settings, Number num_of_conferences,
                               int64_t selected, RunStatus& status) {
  // "ALL " does not set SelectAll, yet it stops here as well, or it would be told a second time as
  // an item that is no conference number.
  if (settings.SelectAll || UpperCase(TrimBlanks(settings.ConfSelect)) == "ALL") return;
  for (const std::string& item : SelectionItems(settings.ConfSelect)) {
    WarnOfSelectionItem(item, num_of_conferences, status);
  }
  // Follows the item warnings rather than replacing them: a single item beyond the board gets
  // both. For a list of empty items, such as ",", this is the only warning.
  if (selected > 0) return;
  status.Warn(kConfigurationFile,
              LineName(11) + " \"" + settings.ConfSelect + "\" selects no conference, so " +
                  (settings.MainBoard ? "the run converts the main board alone"
                                      : "the run converts no directory and the index page has "
                                        "no row") +
                  ": write the conferences to convert, such as 1-3,7, or ALL");
}

}  // namespace listora
