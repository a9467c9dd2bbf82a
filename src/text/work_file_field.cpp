/*
 * Copies a field onto the end of a work-file line and blanks bytes in the copied part alone, so
 * text already there stays; the trimmed form reuses that copy.
 */
#include "text/work_file_field.h"

#include "text/text_rules.h"

namespace listora {
namespace {

bool IsBlankedInWorkFiles(char c) { return c == 0 || c == 10 || c == 13 || c == 26; }

}  // namespace

void AppendWorkFileField(std::string& line, std::string_view field) {
  const size_t start = line.size();
  line.append(field);
  for (size_t i = start; i < line.size(); ++i) {
    if (IsBlankedInWorkFiles(line[i])) line[i] = ' ';
  }
}

std::string WorkFileFieldText(std::string_view field) {
  std::string text;
  AppendWorkFileField(text, field);
  text.resize(TrimTrailingBlanks(text).size());
  return text;
}

}  // namespace listora
