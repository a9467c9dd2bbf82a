#ifndef LISTORA_TEXT_TEXT_RULES_H_
#define LISTORA_TEXT_TEXT_RULES_H_

#include <string>
#include <string_view>

namespace listora {

// Removes space characters (code 32) from both ends; tabs and NULs stay.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// Upper-cases the letters a to z only; every other byte is kept as it is.
std::string UpperCase(std::string_view text);
char UpperCaseByte(char c);

// The bytes of `text` from column `first` to column `last` (columns count from 1); a part that
// reaches past the end is shortened and one that starts past it is empty.
std::string_view Columns(std::string_view text, size_t first, size_t last);
std::string_view ColumnsFrom(std::string_view text, size_t first);

}  // namespace listora

#endif  // LISTORA_TEXT_TEXT_RULES_H_
