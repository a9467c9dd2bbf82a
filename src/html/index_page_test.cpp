/*
 * Checks the index page byte for byte, from contents lines held in memory to the bytes collected
 * in a sink. Expected pages are put together from a head, rows and an end that repeat the markup
 * literally, so any change to the page's wording or line ends must be made here too. Other tests
 * cover the title's rounding at its limits and what has been written when a board name is too
 * long.
 */
#include "html/index_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The PCBOARD.DAT that the board name is read from.
constexpr std::string_view kBoardFile = "C:\\PCB\\pcboard.dat";

// The index page written from these "contents.$$$" bytes.
std::string IndexPage(const std::string& contents, std::string_view bbs_name,
                      std::string_view web_base, IndexPageLinks links = {}) {
  MemorySource source(contents);
  TextLineReader lines(source);
  MemorySink sink;
  {
    // The writer's scope closes before the sink is read, so whatever it does on destruction is
    // included in the bytes returned.
    TextLineWriter page(sink);
    WriteIndexPage(lines, page, bbs_name, kBoardFile, web_base, links);
  }
  return sink.bytes();
}

// Splits at each CR LF and drops it. The text must end in CR LF, because the next start is taken
// as the position found plus 2.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The blanks are passed in as a number instead of being asked of IndexTitleIndent, so a wrong
// indent shows up as a difference. The board name is given already escaped, as it appears in both
// the title and the table's heading.
std::string Head(size_t title_blanks, const std::string& board) {
  return "<html>\r\n<head>\r\n<title>DOVORA Directory Links</title>\r\n"
         "<meta name=\"DOVORA\">\r\n</head>\r\n<body>\r\n"
         "<h1 align=\"center\"><font color=\"#0000FF\">" +
         Blanks(title_blanks) + board +
         " File Directory Links</font></h1>\r\n</center>\r\n\r\n"
         "<table border=\"1\" width=\"100%\">\r\n<tr>\r\n"
         "<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>" +
         board +
         " Conference</strong></font></td>\r\n"
         "<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>Conference File "
         "Directory Description</strong></font></td>\r\n</tr>\r\n";
}

const std::string kEnd = "</table>\r\n</body>\r\n</html>\r\n";

std::string Row(const std::string& conference, const std::string& link,
                const std::string& description) {
  return "<tr>\r\n<td width=\"50%\"><strong><font color=\"#800000\"size=\"2\">" + conference +
         "</font></strong></td>\r\n<td width=\"50%\"><font size=\"2\"><strong><a href=\"" + link +
         "\">" + description + "</a></strong></td>\r\n</tr>\r\n";
}

TEST(IndexPageTest, NoPageGivesTheHeadAndTheEnd) {
  EXPECT_EQ(IndexPage("", "Test Board", "www.example.com"), Head(24, "Test Board") + kEnd);
}

// With --find and --feed, a line each right after the title links the search page and the
// feed, in that order.
TEST(IndexPageTest, TheSearchPageAndTheFeedAreLinkedUnderTheTitle) {
  const std::string search =
      "<p align=\"center\"><a href=\"dovfind.htm\">Search all files and new uploads</a></p>\r\n";
  const std::string feed =
      "<p align=\"center\"><a href=\"dovnew.xml\" type=\"application/atom+xml\">New uploads as a "
      "feed</a></p>\r\n";
  const struct {
    IndexPageLinks links;
    std::string lines;
  } cases[] = {{{true, false}, search}, {{false, true}, feed}, {{true, true}, search + feed}};
  for (const auto& c : cases) {
    std::string head = Head(24, "Test Board");
    // The links belong between the title and "</center>", so the expected lines go in just before
    // that tag.
    head.insert(head.find("</center>"), c.lines);
    EXPECT_EQ(IndexPage("GAMES" + Blanks(64) + "3\r\n", "Test Board", "w", c.links),
              head + Row("", "http://w/DERIR3.HTM", "GAMES") + kEnd);
  }
}

TEST(IndexPageTest, OneRowPerContentsLineInItsOrder) {
  // The digits start at column 70: "UTILITIES" is 9 characters and 60 blanks fill up to 69. In the
  // third line the description is cut after 35 characters, and the "X" in column 79 falls between
  // the digits and the conference and is dropped. The last line is empty and still gives a row.
  // The blank after the web base stays in each link, as only the columns are trimmed.
  const std::string contents = "UTILITIES" + Blanks(60) + "12" + Blanks(8) + "MAIN BOARD\r\n" +  //
                               "GAMES" + Blanks(64) + "3" + Blanks(9) + "\r\n" +                 //
                               std::string(35, 'D') + "CUT OFF" + Blanks(27) + "123456789X" +
                               "  SUPPORT  \r\n" + "\r\n";
  EXPECT_EQ(IndexPage(contents, "Test Board", "www.example.com "),
            Head(24, "Test Board") +
                Row("MAIN BOARD", "http://www.example.com /DERIR12.HTM", "UTILITIES") +
                Row("", "http://www.example.com /DERIR3.HTM", "GAMES") +
                Row("SUPPORT", "http://www.example.com /DERIR123456789.HTM", std::string(35, 'D')) +
                Row("", "http://www.example.com /DERIR.HTM", "") + kEnd);
}

TEST(IndexPageTest, TextFromTheBoardIsEscaped) {
  const std::string contents = "R&D \"TOOLS\"" + Blanks(58) + "1" + Blanks(9) + "<LAB> & CO\r\n";
  EXPECT_EQ(IndexPage(contents, "A&B", "host/?x=\"1\"&y"),
            Head(28, "A&amp;B") +
                Row("&lt;LAB&gt; &amp; CO", "http://host/?x=&quot;1&quot;&amp;y/DERIR1.HTM",
                    "R&amp;D &quot;TOOLS&quot;") +
                kEnd);
  // The literals are split because a hex escape takes in every hex digit after it, and "B" is one.
  // In the page the names' high bytes become character references, while the 0x80 in the web base
  // stays a plain byte.
  const std::string high =
      "\x8E"
      "BO\x99" +
      Blanks(65) + "2" + Blanks(9) + "\x86SA\r\n";
  EXPECT_EQ(IndexPage(high,
                      "\x8F"
                      "BY",
                      "host\x80"),
            Head(28, "&#197;BY") + Row("&#229;SA", "http://host\x80/DERIR2.HTM", "&#196;BO&#214;") +
                kEnd);
}

// The title is the board name and " File Directory Links", centred with (80 - length) / 2
// blanks, halfway values going to the even count.
TEST(IndexPageTest, TitleBlanks) {
  struct Case {
    size_t name_length;
    size_t blanks;
  };
  // The fixed part of the title has 21 characters. An empty name leaves 59 / 2 = 29.5, which goes
  // up to 30; a name of 10 leaves 24.5, which goes down to 24; a name of 60 gives -0.5, which goes
  // to 0.
  const std::vector<Case> cases = {{0, 30}, {10, 24}, {11, 24}, {13, 23}, {59, 0}, {60, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_length);
    const std::string name(c.name_length, 'N');
    EXPECT_EQ(IndexTitleIndent(name, kBoardFile), c.blanks);
    // Six head lines come before the title, so it is at index 6.
    EXPECT_EQ(Lines(IndexPage("", name, "w"))[6], "<h1 align=\"center\"><font color=\"#0000FF\">" +
                                                      Blanks(c.blanks) + name +
                                                      " File Directory Links</font></h1>");
  }
}

// The title line is put together before it is written, so the failure leaves the six head lines
// and no part of the seventh. It is caught inside the writer's scope, and the bytes are compared
// once the writer is gone.
TEST(IndexPageTest, ABoardNameOf61CharactersStopsAfterLineSix) {
  MemorySource source("UTILITIES\r\n");
  TextLineReader contents(source);
  MemorySink sink;
  {
    TextLineWriter page(sink);
    try {
      WriteIndexPage(contents, page, std::string(61, 'N'), kBoardFile, "w");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), kInvalidArgument);
      EXPECT_EQ(failure.dos_path(), kBoardFile);
    }
  }
  EXPECT_EQ(sink.bytes(),
            "<html>\r\n<head>\r\n<title>DOVORA Directory Links</title>\r\n"
            "<meta name=\"DOVORA\">\r\n</head>\r\n<body>\r\n");
  EXPECT_THROW(IndexTitleIndent(std::string(61, 'N'), kBoardFile), Failure);
}

}  // namespace
}  // namespace listora
