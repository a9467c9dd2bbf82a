/*
 * Draws the progress screens as console calls: each full screen clears, writes the banner, then
 * places its own text from row 12 down. The functions keep no state of their own, so cursor
 * position and colour carry over in the console from one call to the next. Show ends each sequence
 * except ShowPageScreen, which leaves that to ShowPageFileName.
 */
#include "run/screens.h"

#include <string>

#include "text/text_rules.h"

namespace listora {
namespace {

// Sets no position, so it writes wherever the cursor stands; callers clear the screen first.
void ShowBanner(Console& console) {
  console.SetColour(kLightRed, 0);
  console.Write(std::string(19, ' ') + "LISTORA ");
  console.WriteLine(" V2.0 ");
}

}  // namespace

void ShowStartupScreen(Console& console) {
  console.Clear();
  ShowBanner(console);
  console.SetColour(kLightCyan, 0);
  console.MoveTo(12, 1);
  console.WriteLine("Setting up LISTORA, please wait.......");
  console.SetColour(kLightGrey, 0);
  console.Show();
}

void ShowConferenceNumber(Console& console, Number conference) {
  // The startup message fills columns 1 to 38 of this row, so a number from column 41 leaves it
  // intact.
  console.MoveTo(12, 41);
  console.WriteNumberLine(conference);
  console.Show();
}

void ShowConferenceScreen(Console& console, std::string_view conference_line,
                          Number num_of_conferences) {
  console.Clear();
  ShowBanner(console);
  console.SetColour(kLightGrey, 0);
  console.MoveTo(12, 1);
  console.SetColour(kLightCyan, 0);
  // NumberText puts a blank before a number that is not negative, so 12 gives "of 12." although
  // "of" has no trailing blank.
  console.WriteLine(
      "Working on Conference Number : " + std::string(Columns(conference_line, 1, 9)) + "of" +
      NumberText(num_of_conferences) + ".");
  console.WriteLine("Processing Conference : " + std::string(ColumnsFrom(conference_line, 50)));
  console.WriteLine(" File Directory : " + std::string(Columns(conference_line, 10, 48)));
  console.SetColour(kLightGrey, 0);
  console.Show();
}

void ShowPageScreen(Console& console, std::string_view directory_path) {
  console.Clear();
  ShowBanner(console);
  console.SetColour(kLightGrey, 0);
  console.MoveTo(12, 1);
  console.SetColour(kLightGreen, 0);
  console.WriteLine("Converting the following Directory List : ");
  console.SetColour(kLightGrey, 0);
  console.MoveTo(14, 1);
  console.SetColour(kYellow, 0);
  console.WriteLine(UpperCase(directory_path));
  console.SetColour(kLightGrey, 0);
  console.MoveTo(16, 1);
  console.SetColour(kLightGreen, 0);
  console.WriteLine("To :");
  console.SetColour(kLightGrey, 0);
  // Leaves the cursor where ShowPageFileName writes, so nothing may move it between the two calls.
  console.MoveTo(18, 1);
}

void ShowPageFileName(Console& console, std::string_view page_file_name) {
  console.SetColour(kYellow, 0);
  console.WriteLine(UpperCase(page_file_name));
  console.SetColour(kLightGrey, 0);
  console.Show();
}

}  // namespace listora
