#include "html/find_page.h"

#include <string>

#include "config/work_files.h"
#include "host/file_streams.h"
#include "html/find_page_source.h"
#include "html/html_escape.h"
#include "text/text_rules.h"

namespace listora {
namespace {

// The page's marks: the board's name within a line; lines that stand for the style sheet and
// the script, which go into the page itself so that it is one file beside its data; and the
// line that names the feed where there is one.
constexpr std::string_view kBoardMark = "@BOARD@";
constexpr std::string_view kStyleLine = "@STYLE@";
constexpr std::string_view kScriptLine = "@SCRIPT@";
constexpr std::string_view kFeedLine = "@FEED@";
constexpr std::string_view kFeedLink =
    "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"@BOARD@ new files\" "
    "href=\"dovnew.xml\">";

// Calls `line` with each line of `text`, without its LF.
template <typename LineFunction>
void ForEachLine(std::string_view text, LineFunction line) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

void WriteLines(TextLineWriter& page, std::string_view text) {
  ForEachLine(text, [&page](std::string_view line) { page.WriteLine(line); });
}

}  // namespace

void WriteFindPage(TextLineWriter& page, std::string_view bbs_name, bool feed_link) {
  const std::string board = EscapeCp437Html(TrimBlanks(bbs_name));
  ForEachLine(kFindPageHtml, [&](std::string_view text) {
    if (text == kStyleLine) return WriteLines(page, kFindPageStyle);
    if (text == kScriptLine) {
      WriteLines(page, kFindPageMatching);
      return WriteLines(page, kFindPageScript);
    }
    if (text == kFeedLine) {
      if (!feed_link) return;
      text = kFeedLink;
    }
    std::string line(text);
    for (size_t mark = line.find(kBoardMark); mark != std::string::npos;
         mark = line.find(kBoardMark, mark + board.size())) {
      line.replace(mark, kBoardMark.size(), board);
    }
    page.WriteLine(line);
  });
}

void WriteFindPageFile(FileSystem& fs, const Settings& settings, std::string_view bbs_name,
                       bool feed_link) {
  TextFileWriter page(fs, settings.HtmlDir + std::string(kFindPageName), WriteMode::kReplace,
                      WriteRole::kFindPage);
  WriteFindPage(page.lines(), bbs_name, feed_link);
  page.Close();
}

}  // namespace listora
