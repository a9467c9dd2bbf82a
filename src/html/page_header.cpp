/*
 * Builds the fixed-width top of a directory page and the columned contents lines. WritePageHeader
 * sends its lines to the page in order and takes two of them from NameLine and DescriptionLine,
 * which centre their text with Blanks. Widths are counted on the raw text and escaping comes
 * after, as an entity takes several bytes but shows as one character. A text too long to centre
 * ends in a Failure thrown by Blanks.
 */
#include "html/page_header.h"

#include <algorithm>

#include "base/failure.h"
#include "html/html_escape.h"
#include "text/numbers.h"
#include "text/text_rules.h"
#include "text/work_file_field.h"

namespace listora {
namespace {

static_assert(kSeparatorLine.size() == 78);

// A count of blanks worked out as a real number; a negative count is an invalid argument,
// a failure of the text in `file` (if any) that is too long, told to the operator as `reason`.
std::string Blanks(double count, FailurePoint point, std::string_view file = {},
                   std::string_view reason = {}) {
  // Halves go to the even number, so the -0.5 of a 77-character board name becomes 0 and passes,
  // while 78 characters give -1. The test must come before the cast, which would turn a negative
  // count into a huge size.
  const int64_t whole = RoundHalfEven(count);
  if (whole < 0) throw Failure(kInvalidArgument, point, std::string(file), std::string(reason));
  return std::string(static_cast<size_t>(whole), ' ');
}

}  // namespace

std::string NameLine(std::string_view bbs_name, std::string_view board_file) {
  const std::string half =
      Blanks((76.0 - static_cast<double>(bbs_name.size())) / 2.0, FailurePoint::kNameLineBlanks,
             board_file,
             "line 94, the board name, has " + std::to_string(bbs_name.size()) +
                 " characters, too many to centre in a page's name line (at most 77)");
  const size_t length = 1 + 2 * half.size() + bbs_name.size();
  // For a name that fits, length is 76 to 78, so this comes out as 1: 13 characters give half 32,
  // length 78 and a difference of -1, lifted to 1. The signed cast keeps that difference from
  // wrapping.
  const int64_t trailing = std::max<int64_t>(1, 77 - static_cast<int64_t>(length));
  return "=" + half + EscapeCp437Html(bbs_name) + half +
         std::string(static_cast<size_t>(trailing), ' ') + "=";
}

std::string DescriptionLine(std::string_view description) {
  const double d = static_cast<double>(description.size());
  const std::string leading = Blanks((40.0 - d) / 2.0, FailurePoint::kDescriptionLineBlanks);
  // The end takes what rounding left of the 40: 9 characters give 15.5, so 16 blanks before and 15
  // after. With 41 characters the first count rounds to 0 and this one is -1, which throws.
  const std::string trailing = Blanks(40.0 - static_cast<double>(leading.size()) - d,
                                      FailurePoint::kDescriptionLineEndBlanks);
  return "================---" + leading + "<font color=\"#0000FF\">" +
         EscapeCp437Html(description) + "</font>" + trailing + "---================";
}

void WritePageHeader(TextLineWriter& page, std::string_view bbs_name, std::string_view board_file,
                     std::string_view description, bool members_only) {
  page.WriteLine("<html>");
  page.WriteLine("<head>");
  page.WriteLine("<title></title>");
  page.WriteLine("</head>");
  page.WriteLine("<body bgcolor=\"#FFFF00\">");
  page.WriteLine("<pre><strong>" + std::string(kSeparatorLine));
  // A board name that is too long throws here, when six lines have already gone to the page.
  page.WriteLine(NameLine(bbs_name, board_file));
  page.WriteLine(kSeparatorLine);
  page.WriteLine(DescriptionLine(description));
  page.WriteLine(kSeparatorLine);
  page.WriteLine(
      "= <font color=\"#FF0000\">FILE NAME </font>"
      " * <font color=\"#FF00FF\"> SIZE </font> "
      "* <font color=\"#0000FF\"> DATE</font> * "
      "    <font color=\"#000080\"> FILE DESCRIPTION</font> "
      "                       =");
  page.WriteLine(kSeparatorLine);
  if (members_only) page.WriteLine("<center>FILES FOR MEMBERS ONLY</center>");
}

std::string ContentsLine(std::string_view description, int64_t page_number,
                         std::string_view conference_name) {
  std::string line;
  AppendWorkFileField(line, description);
  PadToColumn(line, 70);
  line += std::to_string(page_number);
  PadToColumn(line, 80);
  AppendWorkFileField(line, conference_name);
  return line;
}

}  // namespace listora
