// Reads arbitrary "listora.cfg" texts as a run does at its start, and takes the numeric value
// of the whole input as a setting such as SkipLines would be taken.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "config/recorded_status_for_test.h"
#include "config/settings.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "text/numbers.h"
#include "text/text_rules.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Require;

// These four bytes are the ones the check below drops from a number; the set has to match what
// NumericValue() skips, or the squeezed text could give another value and fail the check.
bool IgnoredInNumbers(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void CheckNumericValue(std::string_view text) {
  const listora::Number value = listora::NumericValue(text);
  Require(!std::isnan(value), "a numeric value is never NaN");
  std::string squeezed;
  bool any_digit = false;
  for (const char c : text) {
    if (!IgnoredInNumbers(c)) squeezed.push_back(c);
    any_digit = any_digit || (c >= '0' && c <= '9');
  }
  // This holds one way only: "-." must give 0, but a text with digits may give 0 too, as "0" does.
  Require(any_digit || value == 0, "a text without a digit gives 0");
  // For example "1 2\t3" is squeezed to "123", and both must give the same value.
  Require(listora::NumericValue(squeezed) == value,
          "blanks, tabs, CR and LF are ignored wherever they stand in a number");
  // The result is dropped; the call only runs the rounding on whatever value the text gave.
  listora::RoundHalfEven(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  listora::test_files::MemoryFileSystem fs;
  fs.Add("listora.cfg", std::string(bytes));
  listora::test_status::RecordedStatus status;
  // Only CR ends a line here, so a text with bare LFs is one line and belongs to the short
  // configurations that must fail with error 62.
  const std::vector<std::string> lines = listora::fuzz::TextLinesOf(bytes);
  try {
    const listora::Settings settings = listora::ReadConfiguration(fs, status);
    Require(lines.size() >= 13, "a configuration of fewer than 13 lines is never read whole");
    Require(settings.IndexFile == lines[0] && settings.HtmlDir == lines[2] &&
                settings.PcbDir == lines[3] && settings.SkipFile == lines[4] &&
                settings.MembersFile == lines[5] && settings.FtpHost == lines[6] &&
                settings.WebBase == lines[7] && settings.UrlBase == lines[8] &&
                settings.ConfSelect == lines[11],
            "every text setting is its line exactly as read");
    const std::string link = listora::UpperCase(lines[9]);
    const listora::LinkKind link_mode = link == "FTP"   ? listora::LinkKind::kFtp
                                        : link == "URL" ? listora::LinkKind::kUrl
                                                        : listora::LinkKind::kNo;
    Require(settings.LinkMode == link_mode, "LinkMode is FTP, URL or else NO");
    Require(settings.MembersAll == (listora::UpperCase(lines[5]) == "ALL") &&
                settings.MainBoard == (listora::UpperCase(lines[10]) == "YES") &&
                settings.SelectAll == (listora::UpperCase(lines[11]) == "ALL") &&
                settings.DebugSwitch == (listora::UpperCase(lines[12]) == "DEBUG ON"),
            "each flag is its whole line compared upper-cased with its keyword");
    Require(settings.SkipLines == listora::NumericValue(lines[1]),
            "SkipLines is the numeric value of line 2");
    CheckNumericValue(lines[1]);
  } catch (const listora::Failure& failure) {
    // A Failure thrown with 13 or more lines, even by the numeric check above, breaks this rule
    // too.
    Require(lines.size() < 13 && failure.error_number() == listora::kInputPastEnd,
            "only a configuration of fewer than 13 lines fails, with error 62");
  }
  CheckNumericValue(bytes);
  return 0;
}
