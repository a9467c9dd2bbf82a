#ifndef LISTORA_CONFIG_SETUP_HINTS_H_
#define LISTORA_CONFIG_SETUP_HINTS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/run_status.h"
#include "config/settings.h"
#include "text/numbers.h"

namespace listora {

// The classic mistakes of a new set-up that the run takes as written, without a failure,
// each told to the operator as its fix. None of them changes what the run does.

// "listora.cfg" read with a line feed inside a line: the file was saved with Unix line ends,
// so its lines run together. Told as the command that converts the file.
void WarnOfUnixLineEnds(RunStatus& status);

// Keywords with a blank before or after them, a SkipLines not written as a whole number from
// 0, an empty HtmlDir, a WebBase written with its scheme, and a UrlBase without its closing
// "/" in URL mode.
void WarnOfSettingMistakes(const std::array<std::string, kSettingsLines>& lines,
                           const Settings& settings, RunStatus& status);

// The ConfSelect list once the conference stage has walked it: each item that is no
// conference number nor range, a range written backwards, an item beyond the board's last
// conference or naming the main board, and a list that selects no conference at all
// (`selected`, the conferences the walk yielded). Nothing for ALL, nor for ALL written with
// blanks, which WarnOfSettingMistakes tells.
void WarnOfConferenceSelection(const Settings& settings, Number num_of_conferences,
                               int64_t selected, RunStatus& status);

// The scheme ("http://", "https://") that a WebBase is written with, if any: the index page's
// links put "http://" before WebBase, so a scheme in it makes them read "http://http://".
std::optional<std::string_view> SchemeOfWebBase(std::string_view web_base);

// A members-list line with a blank before or after its path never matches a directory.
void WarnOfBlankAroundMembersLine(std::string_view members_file, int line_number,
                                  std::string_view line, RunStatus& status);

}  // namespace listora

#endif  // LISTORA_CONFIG_SETUP_HINTS_H_
