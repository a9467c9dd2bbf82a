#ifndef LISTORA_TESTS_HTML_FIXTURES_H_
#define LISTORA_TESTS_HTML_FIXTURES_H_

// The sample board of the HTML output tests, and the fixed HTML pieces of the directory pages
// and the index page, for writing expected outputs by hand.
//
// The board has three conferences on drive C: that share directories:
//   1 "General"                 C:\PCB\DIR1.LST: DIR1.TXT, dir2.txt (lower case, blanks before)
//   2 "Tools & <Utils> "New""   C:\PCB\DIR2.LST: DIR2.TXT again, DIR3.TXT, MISSING.TXT (no text)
//   3 "Games & Fun"             C:\PCB\DIR3.LST: DIR1.TXT again, DIR4.TXT, DIR5.TXT
// so the directory list has the lines DIR1, DIR2, DIR3, MISSING, DIR4, DIR5 and its closing
// line. C:\PCB\SKIP.LST names DIR3; C:\PCB\MEMBERS.LST names DIR1 (in lower case) and DIR5
// (DIR2 only with a trailing blank). The file-location index knows 1STFILE.TXT, FILE1.ZIP,
// README.TXT (path number 257, stored as the bytes 1 and 1) and ZOO.ARC.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board_builder.h"

namespace listora_test {

inline constexpr std::string_view kSkipList = "C:\\PCB\\SKIP.LST";
inline constexpr std::string_view kMembersList = "C:\\PCB\\MEMBERS.LST";

// The sample board with SkipLines 2 and the skip and members lists in force; the link mode,
// board name and the remaining settings are left to each test.
Board HtmlBoard();

// Writes `board` and the rest of the sample: directory-list files, directory texts, the skip
// list and the members list.
void WriteHtmlBoard(const TempFolder& folder, const Board& board);

// A directory-text line of a file entry: the name blank padded to 12 bytes, then the 9-byte
// size, the byte of column 22, the 9-byte date, the byte of column 32 and the description.
std::string EntryLine(std::string_view name, std::string_view size, std::string_view date,
                      std::string_view description, char column22 = ' ', char column32 = ' ');

// Every regular file below the folder with its bytes, by relative path.
using FileMap = std::map<std::string, std::string>;
FileMap ReadAll(const TempFolder& folder);

// Checks the folder after a run against the files it held before: the `removed` ones are gone,
// the `written` ones hold exactly the given bytes, every other file is unchanged, and no other
// file exists.
void ExpectFolderAfterRun(const TempFolder& folder, const FileMap& before,
                          const std::vector<std::string>& removed, const FileMap& written);

// The lines of a file whose lines end with CR LF (a last line without CR LF is kept too).
std::vector<std::string> CrLfLines(std::string_view bytes);

// `text` followed by blanks up to `width` characters.
std::string PadTo(std::string_view text, size_t width);

// Directory pages. Every text argument is written as it stands, so callers pass escaped text.
std::vector<std::string> PageTop();  // header lines 1 to 6
std::string SeparatorLine();         // 78 "="
std::string DescriptionLine(size_t leading_blanks, std::string_view description,
                            size_t trailing_blanks);
// Header lines 1 to 12, and line 13 when `members_only`.
std::vector<std::string> PageHeader(std::string_view name_line, std::string_view description_line,
                                    bool members_only);
std::string PlainLine(std::string_view text);
std::string UnlinkedName(std::string_view name);
std::string LinkedName(std::string_view href, std::string_view name);
// What follows an entry's name piece: the `name_blanks` blanks that ended its name field, the
// size piece, the byte of column 22, the date piece, the byte of column 32 and the description
// piece.
std::string EntryFields(size_t name_blanks, std::string_view size, std::string_view date,
                        std::string_view description, std::string_view column22 = " ",
                        std::string_view column32 = " ");

// Index page.
std::vector<std::string> IndexTop();  // lines 1 to 6
std::vector<std::string> IndexHead(size_t title_blanks, std::string_view board_name);
std::vector<std::string> IndexRow(std::string_view conference, std::string_view link,
                                  std::string_view description);
std::vector<std::string> IndexEnd();

// The plain screen of a finished run whose last page screen shows `text_path` and `page_name`.
std::string PageScreen(std::string_view text_path, std::string_view page_name);

// The parts joined into one list of lines, in order.
std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts);

}  // namespace listora_test

#endif  // LISTORA_TESTS_HTML_FIXTURES_H_
