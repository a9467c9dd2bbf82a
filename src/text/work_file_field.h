#ifndef LISTORA_TEXT_WORK_FILE_FIELD_H_
#define LISTORA_TEXT_WORK_FILE_FIELD_H_

#include <string>
#include <string_view>

namespace listora {

// A field copied into a work file (an item of ConfSelect, a name, path or description from
// PCBoard's files) is read back by the text-line rule, where a NUL is dropped, a CR (and an LF
// right after it) ends the line and a Ctrl-Z ends the file. Each NUL, LF, CR and Ctrl-Z is
// therefore written as a blank: the field comes back on its own line, in its own columns, with
// a blank where the byte was. Appends `field` so to a work-file line.
void AppendWorkFileField(std::string& line, std::string_view field);

// The text a field comes back as from a work file where blanks follow it up to the next column
// (a directory's path): each NUL, LF, CR and Ctrl-Z a blank, and the blanks at its end gone,
// as they cannot be told from that padding. Two fields of the same text are the same field to
// every stage that reads the work file.
std::string WorkFileFieldText(std::string_view field);

}  // namespace listora

#endif  // LISTORA_TEXT_WORK_FILE_FIELD_H_
