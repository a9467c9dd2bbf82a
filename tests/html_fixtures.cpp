/*
 * Builds the input of a whole sample board and, apart from it, the exact text the tests expect
 * back. HtmlBoard fills a Board in memory, and WriteHtmlBoard stores it in a folder together with
 * the directory lists, the directory texts and the skip and members lists they refer to. After a
 * run, ReadAll and ExpectFolderAfterRun compare the folder with an earlier snapshot, while the
 * page, index and screen builders give the expected lines. Those builders insert text and blank
 * counts as given, so callers pass text already escaped and work out the centring themselves.
 */
#include "html_fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace listora_test {
namespace {

// 64-byte path record of the index: the text, then NUL bytes.
std::string PathRecord(std::string_view path) {
  std::string record(path);
  // Resizing also cuts a path longer than 64 bytes, so each record keeps its size and the ones
  // after it stay in place.
  record.resize(64, '\0');
  return record;
}

// 13-byte name record of the index: the key and the two path-number bytes.
std::string NameRecord(std::string_view file_name, unsigned char first, unsigned char second) {
  std::string record = IndexKey(file_name);
  // A key of another length would shift every byte behind it in the index, so the fixture fails
  // here instead of yielding a broken index.
  if (record.size() != 11) throw std::invalid_argument("index key is not 11 bytes");
  return record + static_cast<char>(first) + static_cast<char>(second);
}

// Names grouped by first byte: 1STFILE below "A", FILE1 under F, README under R, ZOO under Z.
// README's path number is 1 + 256 x 1 = 257; read as first + 16 x second it would be 17,
// which holds a path no link may show.
std::string SampleIndex() {
  // Each of the 27 values counts the names in its own group and the groups before it. Group 1 is
  // below "A" and group 2 is "A", so F is group 7 and raises the count to 2, R is group 19 and
  // raises it to 3, and Z is group 27 and raises it to 4. Adding a name means changing these
  // limits as well.
  std::vector<unsigned> letters(27);
  for (unsigned k = 1; k <= 27; ++k) letters[k - 1] = k <= 6 ? 1 : k <= 18 ? 2 : k <= 26 ? 3 : 4;
  // Path numbers count from 0, so number 257 needs 258 records; those not set below hold only NUL
  // bytes.
  std::vector<std::string> paths(258, PathRecord(""));
  paths[0] = PathRecord("C:\\FILES\\");
  paths[1] = PathRecord("C:\\FILES\\UPLOADS\\");
  // ZOO.ARC leads here: a path with blanks at both ends and a second colon.
  paths[2] = PathRecord("  E:\\ARC:HIVE\\ ");
  paths[17] = PathRecord("C:\\WRONG\\");
  paths[257] = PathRecord("D:\\R&D\\<NEW>\\");
  // The 4 is the number of name records, and their order must follow the letter groups counted
  // above.
  return RawFileLocationIndex(4, letters,
                              {NameRecord("1STFILE.TXT", 0, 0), NameRecord("FILE1.ZIP", 1, 0),
                               NameRecord("README.TXT", 1, 1), NameRecord("ZOO.ARC", 2, 0)},
                              paths);
}

// As in the other directory texts, two lines come before the first entry, to match the skip_lines
// value "2" in HtmlBoard. The continuation line starts with 32 blanks, which puts its text under
// the descriptions. The end holds an empty line and lines of two and three characters, too short
// for an entry.
std::string Dir1Text() {
  return std::string(150, '\xC4') + "\r\n" + "  Uploads of the week\r\n" +
         EntryLine("FILE1.ZIP", "    12345", " 01-02-95", "First <b>file</b> & \"more\"") + "\r\n" +
         Blanks(32) + "second line & more\r\n" +
         EntryLine("1STFILE.TXT", "      512", " 12-31-99", "Starts with a digit") + "\r\n" +
         EntryLine("readme.txt", "      100", " 03-04-96", "Lower-case name") + "\r\n" + "\r\n" +
         "ab\r\n" + "ABC\r\n";
}

// Lines of 79, 80 and 100 bytes, bytes of 128 and more, and a last line without a line end.
std::string Dir2Text() {
  // The fields before a description take 32 bytes, so 9 bytes of text and 38 dots end the line at
  // byte 79. One "X" more makes 80, and the 20-byte tail makes 100.
  const std::string dots(38, '.');
  return "HDR1\r\nHDR2 \xFF\xFE\r\n" +
         EntryLine("UTIL79.ZIP", "     7979", " 07-09-79", "79 bytes:" + dots) + "\r\n" +
         EntryLine("UTIL80.ZIP", "     8080", " 08-08-80", "80 bytes:" + dots + "X") + "\r\n" +
         EntryLine("UTIL100.ZIP", "    10000", " 01-01-00",
                   "100 bytes" + dots + "X" + " tail of a long line") +
         "\r\n" + "   \xB3 box \xCD\xCD drawing\r\n" + "  Notes: a<b & c>d \"q\"\r\n" +
         EntryLine("LAST.ZIP", "        1", " 01-01-99", "end", '|', '#');
}

std::string Dir3Text() {
  return "Header\r\nHeader\r\n" +
         EntryLine("SKIP.ZIP", "       10", " 02-02-02", "Only in runs without a skip list") +
         "\r\n";
}

// The first name needs escaping, the second fills all 12 name columns and has no index record, and
// the third is found in the index under Z.
std::string Dir5Text() {
  return "H1\r\n\xDB\xDB\r\n" +
         EntryLine("A<B>&C\".ZIP", "      777", " 05-05-05", "Name with <&\">") + "\r\n" +
         EntryLine("NOTFOUND.ZIP", "     4096", " 06-06-06", "Twelve-byte name, not indexed") +
         "\r\n" + EntryLine("ZOO.ARC", "     2048", " 07-07-07", "Zoo archive") + "\r\n";
}

}  // namespace

Board HtmlBoard() {
  Board board;
  board.config.skip_lines = "2";
  board.config.skip_file = std::string(kSkipList);
  board.config.members_file = std::string(kMembersList);
  // The first conference has no directory list. Later names and their third fields contain
  // characters that need escaping in HTML.
  board.conferences = {{"MAIN BOARD", "", ""},
                       {"General", "C:\\PCB\\DIR1.LST", ""},
                       {"Tools & <Utils", "C:\\PCB\\DIR2.LST", "> \"New\""},
                       {"Games", "C:\\PCB\\DIR3.LST", " & Fun"}};
  board.index = SampleIndex();
  return board;
}

// The lists and texts are the same whatever the board's settings are, so a test can change the
// skip or members setting and keep the files. Other tests name result pages by number, such as
// DERIR6.HTM, so adding or reordering records here can break them.
void WriteHtmlBoard(const TempFolder& folder, const Board& board) {
  board.Write(folder);
  // DIR2.TXT is listed here in lower case behind two blanks and again in DIR2.LST, and DIR1.TXT
  // comes back in DIR3.LST, so both texts are reached through two conferences.
  folder.Put(HostPathOf("C:\\PCB\\DIR1.LST"),
             DirListFile({{"C:\\PCB\\TXT\\DIR1.TXT", "New uploads & <misc>"},
                          {"  c:\\pcb\\txt\\dir2.txt", "Utilities"}}));
  // MISSING.TXT is listed but never written below.
  folder.Put(HostPathOf("C:\\PCB\\DIR2.LST"),
             DirListFile({{"C:\\PCB\\TXT\\DIR2.TXT", "Other"},
                          {"C:\\PCB\\TXT\\DIR3.TXT", "Skipped \"dir\""},
                          {"C:\\PCB\\TXT\\MISSING.TXT", "Gone"}}));
  folder.Put(HostPathOf("C:\\PCB\\DIR3.LST"),
             DirListFile({{"C:\\PCB\\TXT\\DIR1.TXT", "dup"},
                          {"C:\\PCB\\TXT\\DIR4.TXT", ""},
                          {"C:\\PCB\\TXT\\DIR5.TXT", "Games and demos: 35 characters long"}}));
  folder.Put(HostPathOf("C:\\PCB\\TXT\\DIR1.TXT"), Dir1Text());
  folder.Put(HostPathOf("C:\\PCB\\TXT\\DIR2.TXT"), Dir2Text());
  folder.Put(HostPathOf("C:\\PCB\\TXT\\DIR3.TXT"), Dir3Text());
  // Nothing follows the two header lines, so this directory has no entries.
  folder.Put(HostPathOf("C:\\PCB\\TXT\\DIR4.TXT"), "Header one\r\nHeader two\r\n");
  folder.Put(HostPathOf("C:\\PCB\\TXT\\DIR5.TXT"), Dir5Text());
  // The first record differs from the listed path in letter case and outer blanks. The second has
  // a blank inside the name and so is not the path of DIR2.TXT.
  folder.Put(HostPathOf(kSkipList),
             CrLf({"  c:\\pcb\\txt\\dir3.txt  ", "C:\\PCB\\TXT\\DIR 2.TXT"}));
  folder.Put(HostPathOf(kMembersList),
             CrLf({"c:\\pcb\\txt\\dir1.txt", "C:\\PCB\\TXT\\DIR2.TXT ", "C:\\PCB\\TXT\\DIR5.TXT"}));
}

std::string EntryLine(std::string_view name, std::string_view size, std::string_view date,
                      std::string_view description, char column22, char column32) {
  // The name fills columns 1 to 12, the size 13 to 21 and the date 23 to 31, with one separator
  // each at 22 and 32. A field of another width would move the description away from column 33, so
  // it is refused.
  if (name.size() > 12 || size.size() != 9 || date.size() != 9) {
    throw std::invalid_argument("entry field of the wrong width");
  }
  return PadTo(name, 12) + std::string(size) + column22 + std::string(date) + column32 +
         std::string(description);
}

FileMap ReadAll(const TempFolder& folder) {
  FileMap files;
  for (const std::string& path : folder.Files()) files[path] = *folder.Get(path);
  return files;
}

// A path in both `removed` and `written` is expected to exist, because the written files are
// applied last. Only files are compared, not empty folders.
void ExpectFolderAfterRun(const TempFolder& folder, const FileMap& before,
                          const std::vector<std::string>& removed, const FileMap& written) {
  FileMap expected = before;
  for (const std::string& path : removed) expected.erase(path);
  for (const auto& [path, bytes] : written) expected[path] = bytes;
  const FileMap after = ReadAll(folder);
  std::vector<std::string> expected_names;
  for (const auto& entry : expected) expected_names.push_back(entry.first);
  std::vector<std::string> names;
  for (const auto& entry : after) names.push_back(entry.first);
  // Comparing the names first makes a missing or extra file show up as a short list without file
  // contents.
  EXPECT_EQ(names, expected_names);
  for (const auto& [path, bytes] : expected) {
    SCOPED_TRACE(path);
    const auto found = after.find(path);
    // A missing file has already failed the name comparison, so its bytes are passed over.
    if (found != after.end()) {
      EXPECT_EQ(found->second, bytes);
    }
  }
}

// A closing CR LF adds no empty line, while text after the last one is kept: "a", CR LF, CR LF,
// "b" gives "a", "" and "b". A line feed alone does not split.
std::vector<std::string> CrLfLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::string PadTo(std::string_view text, size_t width) {
  std::string padded(text);
  // Longer text is returned whole, never cut.
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::vector<std::string> PageTop() {
  return {"<html>",
          "<head>",
          "<title></title>",
          "</head>",
          "<body bgcolor=\"#FFFF00\">",
          "<pre><strong>" + SeparatorLine()};
}

std::string SeparatorLine() { return std::string(78, '='); }

// The fixed ends take 38 visible columns, so blanks and description must add up to 40 to match the
// 78 of a separator: 18 blanks, "TOP" and 19 blanks do. An escaped description counts by its
// visible characters.
std::string DescriptionLine(size_t leading_blanks, std::string_view description,
                            size_t trailing_blanks) {
  return "================---" + Blanks(leading_blanks) + "<font color=\"#0000FF\">" +
         std::string(description) + "</font>" + Blanks(trailing_blanks) + "---================";
}

std::vector<std::string> PageHeader(std::string_view name_line, std::string_view description_line,
                                    bool members_only) {
  std::vector<std::string> lines = PageTop();
  lines.emplace_back(name_line);
  lines.push_back(SeparatorLine());
  lines.emplace_back(description_line);
  lines.push_back(SeparatorLine());
  // Without its tags this line is 78 columns wide, which is where the 23 blanks come from.
  lines.push_back(
      "= <font color=\"#FF0000\">FILE NAME </font> * <font color=\"#FF00FF\"> SIZE </font> * "
      "<font color=\"#0000FF\"> DATE</font> *     <font color=\"#000080\"> FILE "
      "DESCRIPTION</font> " +
      Blanks(23) + "=");
  lines.push_back(SeparatorLine());
  if (members_only) lines.push_back("<center>FILES FOR MEMBERS ONLY</center>");
  return lines;
}

std::string PlainLine(std::string_view text) {
  return "<em><font color=\"#000080\">" + std::string(text) + "</font></em>";
}

std::string UnlinkedName(std::string_view name) {
  return "<em><font color=\"#FF0000\">" + std::string(name) + "</font></em>";
}

std::string LinkedName(std::string_view href, std::string_view name) {
  return "<em><font color=\"#FF0000\"><a href=\"" + std::string(href) + "\">" + std::string(name) +
         "</a></font></em>";
}

// Gives the part of an entry line that follows UnlinkedName or LinkedName. The blanks after the
// name are passed in because tags and escapes hide its visible length, and the two separator
// columns are strings so that an escaped character fits.
std::string EntryFields(size_t name_blanks, std::string_view size, std::string_view date,
                        std::string_view description, std::string_view column22,
                        std::string_view column32) {
  return Blanks(name_blanks) + "<em><font color=\"#FF00FF\">" + std::string(size) + "</font></em>" +
         std::string(column22) + "<em><font color=\"#0000FF\">" + std::string(date) +
         "</font></em>" + std::string(column32) + "<em><font color=\"#000080\">" +
         std::string(description) + "</font></em>";
}

std::vector<std::string> IndexTop() {
  return {"<html>",  "<head>", "<title>DOVORA Directory Links</title>", "<meta name=\"DOVORA\">",
          "</head>", "<body>"};
}

std::vector<std::string> IndexHead(size_t title_blanks, std::string_view board_name) {
  std::vector<std::string> lines = IndexTop();
  const std::string name(board_name);
  lines.push_back("<h1 align=\"center\"><font color=\"#0000FF\">" + Blanks(title_blanks) + name +
                  " File Directory Links</font></h1>");
  lines.push_back("</center>");
  lines.push_back("");
  lines.push_back("<table border=\"1\" width=\"100%\">");
  lines.push_back("<tr>");
  lines.push_back("<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>" + name +
                  " Conference</strong></font></td>");
  lines.push_back(
      "<td width=\"50%\"><p align=\"center\"><font color=\"#FF0000\"><strong>Conference File "
      "Directory Description</strong></font></td>");
  lines.push_back("</tr>");
  return lines;
}

std::vector<std::string> IndexRow(std::string_view conference, std::string_view link,
                                  std::string_view description) {
  return {"<tr>",
          "<td width=\"50%\"><strong><font color=\"#800000\"size=\"2\">" + std::string(conference) +
              "</font></strong></td>",
          "<td width=\"50%\"><font size=\"2\"><strong><a href=\"" + std::string(link) + "\">" +
              std::string(description) + "</a></strong></td>",
          "</tr>"};
}

std::vector<std::string> IndexEnd() { return {"</table>", "</body>", "</html>"}; }

std::string PageScreen(std::string_view text_path, std::string_view page_name) {
  // Rows count from 0 here, so the path is on screen row 14 and the page name on row 18, the last.
  // Rows left unset become empty lines.
  std::vector<std::string> rows(18);
  rows[0] = std::string(kBannerRow);
  rows[11] = "Converting the following Directory List :";
  rows[13] = std::string(text_path);
  rows[15] = "To :";
  rows[17] = std::string(page_name);
  return Lf(rows);
}

std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

}  // namespace listora_test
