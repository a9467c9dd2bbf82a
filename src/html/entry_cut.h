#ifndef LISTORA_HTML_ENTRY_CUT_H_
#define LISTORA_HTML_ENTRY_CUT_H_

#include <optional>
#include <string_view>

namespace listora {

// A line of a directory text cut as a file entry, in the byte columns its page shows them: the
// name field (1-12, untrimmed), size (13-21), date (23-31) and description (33 on). Columns 22
// and 32 are the single bytes between them. A field past the end of the line is empty.
struct EntryCut {
  std::string_view name_field;
  std::string_view size;
  std::string_view date;
  std::string_view description;
};

// The formatter's cut: a line of at least 3 bytes whose first byte is no blank is an entry;
// every other line is plain text.
std::optional<EntryCut> CutEntry(std::string_view line);

// Whether an entry names a file: its name field, without its trailing blanks, holds no blank,
// at least one letter or digit, and none of the bytes DOS forbids in a name (control bytes and
// " * + , / : ; < = > ? [ \ ] |). Code page 437 letters count as letters; other bytes of 128 or
// more (box art) do not belong in a name. So a heading cut as an entry names no file.
bool NamesAFile(const EntryCut& entry);

// The text a plain line adds to the description of the file entry above it: the line from its
// first non-blank byte, which stands in column 20 or later, without a leading "|" and without
// blanks at its ends. Nothing for any other line.
std::optional<std::string_view> ContinuationText(std::string_view line);

}  // namespace listora

#endif  // LISTORA_HTML_ENTRY_CUT_H_
