/*
 * Turns the fixed-column contents lines into an HTML table of links, a row for each line in its
 * order. The file-level function opens the reader and the writer and hands their line streams to
 * the page function, which writes the head, the title, the optional links, the rows and the end.
 * The title's indent is computed midway, so a board name that is too long throws with the head
 * already written.
 */
#include "html/index_page.h"

#include <string>

#include "base/failure.h"
#include "config/work_files.h"
#include "host/file_streams.h"
#include "html/html_escape.h"
#include "pcboard/pcboard_dat.h"
#include "text/numbers.h"
#include "text/text_rules.h"

namespace listora {

size_t IndexTitleIndent(std::string_view bbs_name, std::string_view board_file) {
  const std::string title = std::string(bbs_name) + " File Directory Links";
  // Worked out in double, so that a title over 80 characters gives a negative number, not a
  // wrapped unsigned one. A name of 60 makes a title of 81, and -0.5 rounds to 0 and passes; a
  // name of 61 gives -1 and throws.
  const int64_t blanks = RoundHalfEven((80.0 - static_cast<double>(title.size())) / 2.0);
  if (blanks < 0) {
    throw Failure(kInvalidArgument, FailurePoint::kTitleBlanks, std::string(board_file),
                  "line 94, the board name, has " + std::to_string(bbs_name.size()) +
                      " characters, too many to centre in the index page's title (at most 60)");
  }
  return static_cast<size_t>(blanks);
}

void WriteIndexPage(TextLineReader& contents, TextLineWriter& page, std::string_view bbs_name,
                    std::string_view board_file, std::string_view web_base, IndexPageLinks links) {
  // Escaped for output only: the indent is taken from the raw name, where "&" counts as one
  // character, not five.
  const std::string board = EscapeCp437Html(bbs_name);
  const std::string base = EscapeHtml(web_base);

  page.WriteLine("<html>");
  page.WriteLine("<head>");
  page.WriteLine("<title>DOVORA Directory Links</title>");
  page.WriteLine("<meta name=\"DOVORA\">");
  page.WriteLine("</head>");
  page.WriteLine("<body>");
  page.WriteLine("<h1 align=\"center\"><font color=\"#0000FF\">" +
                 std::string(IndexTitleIndent(bbs_name, board_file), ' ') + board +
                 " File Directory Links</font></h1>");
  if (links.find_page) {
    page.WriteLine(
        "<p align=\"center\"><a href=\"dovfind.htm\">Search all files and new uploads</a></p>");
  }
  if (links.feed) {
    page.WriteLine(
        "<p align=\"center\"><a href=\"dovnew.xml\" type=\"application/atom+xml\">New uploads "
        "as a feed</a></p>");
  }
  page.WriteLine("</center>");
  page.WriteLine();
  page.WriteLine("<table border=\"1\" width=\"100%\">");
  page.WriteLine("<tr>");
  page.WriteLine("<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>" + board +
                 " Conference</strong></font></td>");
  page.WriteLine(
      "<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>Conference File "
      "Directory Description</strong></font></td>");
  page.WriteLine("</tr>");

  while (contents.HasLine()) {
    const std::string line = contents.ReadLine();
    // These are views into `line`, so it must live until the row is written. An empty line still
    // gives a row, with empty cells and a link to "/DERIR.HTM".
    const std::string_view digits = TrimBlanks(Columns(line, 70, 78));
    const std::string_view description = TrimBlanks(Columns(line, 1, 35));
    const std::string_view conference = TrimBlanks(ColumnsFrom(line, 80));
    page.WriteLine("<tr>");
    page.WriteLine("<td width=\"50%\"><strong><font color=\"#800000\"size=\"2\">" +
                   EscapeCp437Html(conference) + "</font></strong></td>");
    page.WriteLine("<td width=\"50%\"><font size=\"2\"><strong><a href=\"http://" + base +
                   "/DERIR" + EscapeHtml(digits) + ".HTM\">" + EscapeCp437Html(description) +
                   "</a></strong></td>");
    page.WriteLine("</tr>");
  }
  page.WriteLine("</table>");
  page.WriteLine("</body>");
  page.WriteLine("</html>");
}

void WriteIndexPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                        IndexPageLinks links) {
  TextFileReader contents(fs, kContentsFile, ReadRole::kContents);
  TextFileWriter page(fs, settings.HtmlDir + std::string(kIndexPageName), WriteMode::kReplace,
                      WriteRole::kIndexPage);
  WriteIndexPage(contents.lines(), page.lines(), bbs_name, PcboardDatPath(settings.PcbDir),
                 settings.WebBase, links);
  // Not reached when writing the page throws.
  page.Close();
}

}  // namespace listora
