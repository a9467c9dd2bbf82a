#ifndef LISTORA_HTML_PAGE_HEADER_H_
#define LISTORA_HTML_PAGE_HEADER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_lines.h"

namespace listora {

inline constexpr std::string_view kSeparatorLine =
    "==============================================================================";

// "=" + BBSName centred with blanks + "=": 78 to 80 characters. A board name of 78
// characters or more leaves no room (error 5), a failure of `board_file`, the DOS path of the
// PCBOARD.DAT it is read from.
std::string NameLine(std::string_view bbs_name, std::string_view board_file);

// The description centred in a 78-character band of "=" and "-", in a blue font.
std::string DescriptionLine(std::string_view description);

// The header of a directory page, lines 1 to 12, and the members-only mark. `board_file` is
// where the board name is read from, as for NameLine.
void WritePageHeader(TextLineWriter& page, std::string_view bbs_name, std::string_view board_file,
                     std::string_view description, bool members_only);

// One line of "contents.$$$": the description in columns 1 to 69, the page number from
// column 70, the conference name from column 80; both texts as work-file fields.
std::string ContentsLine(std::string_view description, int64_t page_number,
                         std::string_view conference_name);

}  // namespace listora

#endif  // LISTORA_HTML_PAGE_HEADER_H_
