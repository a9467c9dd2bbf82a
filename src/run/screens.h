#ifndef LISTORA_RUN_SCREENS_H_
#define LISTORA_RUN_SCREENS_H_

#include <string_view>

#include "run/console.h"
#include "text/numbers.h"

namespace listora {

// The program's own screens, each an exact sequence of console operations, drawn on a terminal
// once it is complete.

enum ScreenColour : int {
  kLightGrey = 7,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kYellow = 14,
};

void ShowStartupScreen(Console& console);

// The running conference number at row 12, column 41, written over the previous one.
void ShowConferenceNumber(Console& console, Number conference);

// One line of the conference list being read, with the highest conference number.
void ShowConferenceScreen(Console& console, std::string_view conference_line,
                          Number num_of_conferences);

// The first half of the page screen, once the directory text is open; it is drawn with the
// second half.
void ShowPageScreen(Console& console, std::string_view directory_path);
// The second half: the page file name, once it is made.
void ShowPageFileName(Console& console, std::string_view page_file_name);

}  // namespace listora

#endif  // LISTORA_RUN_SCREENS_H_
