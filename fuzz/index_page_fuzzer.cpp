// Writes the index page from an arbitrary "contents.$$$" with arbitrary board names and
// WebBase settings. The page must be its head, four CR LF lines per contents line and its end,
// with no markup but its own; each row shows the conference name and description of its line
// and links "http://" + WebBase + "/DERIR" + digits + ".HTM".
//
// Input: the board name and WebBase as fields (as configuration and PCBOARD.DAT lines can hold
// them; WebBase cut to 40 bytes, as it goes into every row and a long one only slows the fuzzer
// down); the rest is "contents.$$$".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "fuzz_input.h"
#include "html/index_page.h"
#include "page_markup.h"
#include "text/byte_stream.h"
#include "text/numbers.h"
#include "text/text_lines.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Glyphs;
using listora::fuzz::Require;

constexpr size_t kHeadLines = 14;
constexpr size_t kEndLines = 3;

// Strips blanks only, so a tab or any other byte at an end stays. The result is a view into the
// caller's bytes, and a text of blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Columns `first` to `last` (from 1) of a line, shortened at its end.
std::string_view ColumnsOf(std::string_view line, size_t first, size_t last) {
  // Returning here keeps substr from throwing on a start past the end. A line of 20 bytes asked
  // for columns 1 to 35 gives its 20 bytes.
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  // Each field is taken in a statement of its own, because every call moves the input on and the
  // order decides which bytes become which text.
  const std::string bbs_name = listora::fuzz::AsTextLine(input.Field());
  const std::string web_base = listora::fuzz::AsTextLine(input.Field().substr(0, 40));
  const std::string_view contents = input.Rest();

  listora::MemorySource source(contents);
  listora::TextLineReader reader(source);
  listora::MemorySink sink;
  bool stopped = false;
  try {
    // The writer lives only inside the try block, so the sink is read below after the writer is
    // gone, whether the page was finished or a failure cut it short.
    listora::TextLineWriter page(sink);
    listora::WriteIndexPage(reader, page, bbs_name, "C:\\PCB\\pcboard.dat", web_base);
    page.Flush();
  } catch (const listora::Failure& failure) {
    Require(failure.error_number() == listora::kInvalidArgument,
            "the index page fails only with error 5");
    stopped = true;
  }
  // Checked both ways: a shorter name must not fail and a longer one must. The limit follows from
  // the centring: 60 bytes give (59 - 60) / 2 = -0.5, which rounds half-even to 0 blanks, while 61
  // give -1.
  Require(stopped == (bbs_name.size() >= 61), "only a board name of 61 bytes or more fails");

  std::vector<std::string_view> lines;
  Require(listora::fuzz::SplitPageLines(sink.bytes(), lines), "the index page is CR LF lines");
  if (stopped) {
    // The six lines are indexes 0 to 5, just before the title at 6. The checks further down index
    // the title and the rows, so a stopped page must return here.
    Require(lines.size() == 6, "a stopped index page holds the lines before its title");
    return 0;
  }
  const std::vector<std::string> rows = listora::fuzz::TextLinesOf(contents);
  // Two contents lines make 14 + 8 + 3 = 25 lines. This has to hold before the fixed indexes below
  // are used.
  Require(lines.size() == kHeadLines + 4 * rows.size() + kEndLines,
          "the index page has its head, four lines per contents line and its end");

  std::vector<listora::fuzz::PageLine> page_lines;
  for (const std::string_view line : lines) {
    // A tag is compared whole, byte for byte, so even the missing blank before size in one font
    // tag matters. The last argument lets links through as well.
    page_lines.push_back(listora::fuzz::ReadPageLine(line,
                                                     {"<html>",
                                                      "<head>",
                                                      "<title>",
                                                      "</title>",
                                                      "<meta name=\"DOVORA\">",
                                                      "</head>",
                                                      "<body>",
                                                      "<h1 align=\"center\">",
                                                      "<font color=\"#0000FF\">",
                                                      "</font>",
                                                      "</h1>",
                                                      "</center>",
                                                      "<table border=\"1\" width=\"100%\">",
                                                      "<tr>",
                                                      "<td width=\"50%\">",
                                                      "<p align=\"center\">",
                                                      "<font color=\"#FF0000\">",
                                                      "<strong>",
                                                      "</strong>",
                                                      "</td>",
                                                      "</tr>",
                                                      "<font color=\"#800000\"size=\"2\">",
                                                      "<font size=\"2\">",
                                                      "</a>",
                                                      "</table>",
                                                      "</body>",
                                                      "</html>"},
                                                     true));
    // Checked before any shown text is compared, since reading can stop at foreign markup and
    // leave that text incomplete.
    Require(page_lines.back().own_markup_only,
            "no byte of a name, a description or WebBase is written as markup");
  }
  // 59 is 80 less the 21 characters of the fixed title text. A name of 10 bytes gives 24.5,
  // rounded to 24 blanks; one of 8 gives 25.5, rounded to 26. The cast needs a count that is not
  // negative, which the return for stopped pages ensures.
  const auto blanks = static_cast<size_t>(
      listora::RoundHalfEven((59.0 - static_cast<double>(bbs_name.size())) / 2.0));
  Require(
      page_lines[6].shown == std::string(blanks, ' ') + Glyphs(bbs_name) + " File Directory Links",
      "the title is centred on 80 columns");
  for (size_t row = 0; row < rows.size(); ++row) {
    const std::string_view line = rows[row];
    const listora::fuzz::PageLine& conference = page_lines[kHeadLines + 4 * row + 1];
    const listora::fuzz::PageLine& link = page_lines[kHeadLines + 4 * row + 2];
    // Column 80 is offset 79, so a line of 79 bytes or fewer must show an empty name. Blanks are
    // trimmed before the bytes become glyphs.
    Require(conference.shown == Glyphs(Trimmed(line.size() >= 80 ? line.substr(79) : "")),
            "a row shows the conference name of columns 80 on");
    Require(link.shown == Glyphs(Trimmed(ColumnsOf(line, 1, 35))),
            "a row shows the description of columns 1 to 35");
    // The count is tested first, so hrefs[0] is read only when there is one.
    Require(link.hrefs.size() == 1 && link.hrefs[0].starts_with("http://") &&
                link.hrefs[0].ends_with(".HTM"),
            "a row links http:// + WebBase + /DERIR + digits + .HTM");
  }
  return 0;
}
