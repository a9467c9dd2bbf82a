/*
 * Turns settings that are valid but probably not meant into warnings on RunStatus, changing
 * neither the lines nor the Settings. WarnOfSettingMistakes needs both forms: the raw lines still
 * show a stray blank that the derived flags have lost, while HtmlDir, WebBase and UrlBase are
 * judged from the Settings. Lines are indexed from 0 here, and LineName adds the 1 for the
 * operator.
 */
#include "config/setup_hints.h"

#include "config/work_files.h"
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
  // `keyword` must be in capitals, as both comparisons are against upper-cased text. "all" stops
  // at the first test, being the keyword already; "all " passes both and is told; "DEBUG  ON"
  // stops at the second, since trimming leaves its inner blanks.
  if (UpperCase(line) == keyword || UpperCase(TrimBlanks(line)) != keyword) return;
  status.Warn(kConfigurationFile, LineName(index) + " reads \"" + line + "\" and so is " +
                                      std::string(taken_as) + ", not " + std::string(keyword) +
                                      ": remove the blanks around " + std::string(keyword));
}

// Written out because std::isalpha depends on the locale and is undefined for a negative char.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<std::string_view> SchemeOfWebBase(std::string_view web_base) {
  const size_t end = web_base.find("://");
  if (end == std::string_view::npos || end == 0 || !IsAsciiLetter(web_base[0])) {
    return std::nullopt;
  }
  for (const char c : web_base.substr(0, end)) {
    const bool digit = c >= '0' && c <= '9';
    if (!IsAsciiLetter(c) && !digit && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return web_base.substr(0, end + 3);
}

void WarnOfUnixLineEnds(RunStatus& status) {
  // The doubled backslashes print as single ones. The pattern takes any CRs already at a line's
  // end, so such a line does not get a second.
  status.Warn(kConfigurationFile,
              "its lines end in line feeds alone, so they read as one line: give them CR LF "
              "ends with  sed -i 's/\\r*$/\\r/' listora.cfg  (or unix2dos listora.cfg)");
}

void WarnOfSettingMistakes(const std::array<std::string, kSettingsLines>& lines,
                           const Settings& settings, RunStatus& status) {
  WarnOfBlanksAround(lines, 4, "NONE", "the name of a skip list", status);
  WarnOfBlanksAround(lines, 5, "ALL", "the name of a members list", status);
  WarnOfBlanksAround(lines, 9, "FTP", "no links", status);
  WarnOfBlanksAround(lines, 9, "URL", "no links", status);
  WarnOfBlanksAround(lines, 10, "YES", "off", status);
  WarnOfBlanksAround(lines, 11, "ALL", "a list that selects no conference", status);
  WarnOfBlanksAround(lines, 12, "DEBUG ON", "off", status);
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
  if (settings.LinkMode == LinkKind::kUrl && !url_base.ends_with('/')) {
    status.Warn(kConfigurationFile,
                LineName(8) + " \"" + std::string(url_base) +
                    "\" does not end in \"/\", so every link runs it into the file's folder: "
                    "end it with \"/\"");
  }
}

// Makes no check of its own: the caller has found the blank. `line_number` is printed as given, so
// it must already count from 1.
void WarnOfBlankAroundMembersLine(std::string_view members_file, int line_number,
                                  std::string_view line, RunStatus& status) {
  status.Warn(members_file, "line " + std::to_string(line_number) + " \"" + std::string(line) +
                                "\" has a blank before or after the path, so it matches no "
                                "directory and that directory's page is for members only: "
                                "remove the blank");
}

}  // namespace listora
