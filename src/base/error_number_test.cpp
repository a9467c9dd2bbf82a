#include "base/error_number.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace listora {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream file(std::string(LISTORA_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The README's table of error numbers, from its rows "| 76 | folder not found | ... |".
std::map<int, std::string> ReadmeMeanings() {
  const std::string readme = SourceFile("README.md");
  std::map<int, std::string> meanings;
  const size_t table = readme.find("| Error | Meaning |");
  if (table == std::string::npos) return meanings;
  std::istringstream lines(readme.substr(table));
  std::string line;
  std::getline(lines, line);  // the heading row
  std::getline(lines, line);  // the rule under it
  while (std::getline(lines, line) && line.starts_with("| ")) {
    const size_t number_end = line.find(" | ", 2);
    const size_t meaning_end = line.find(" | ", number_end + 3);
    if (meaning_end == std::string::npos) break;
    meanings[std::stoi(line.substr(2, number_end - 2))] =
        line.substr(number_end + 3, meaning_end - number_end - 3);
  }
  return meanings;
}

// The man page's list under ERRORS: a line ".B 76", then "folder not found: ...".
std::map<int, std::string> ManPageMeanings() {
  const std::string page = SourceFile("doc/listora.1");
  std::map<int, std::string> meanings;
  const size_t section = page.find("\n.SH ERRORS\n");
  if (section == std::string::npos) return meanings;
  std::istringstream lines(page.substr(section + 1));
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line) && !line.starts_with(".SH")) {
    if (!line.starts_with(".B ")) continue;
    const int number = std::stoi(line.substr(3));
    std::string meaning;
    std::getline(lines, meaning);
    meanings[number] = meaning.substr(0, meaning.find(':'));
  }
  return meanings;
}

// The diagnostics and the check show a number's words beside it: they are the words that the
// operator's documents give it, and a number they do not list has none.
TEST(ErrorNumberMeaningTest, IsTheMeaningThatTheReadmeAndTheManPageGive) {
  const std::map<int, std::string> readme = ReadmeMeanings();
  ASSERT_GE(readme.size(), 10u) << "no table of error numbers in README.md";
  EXPECT_EQ(ManPageMeanings(), readme);
  for (int number = 0; number < 1000; ++number) {
    const auto row = readme.find(number);
    EXPECT_EQ(ErrorNumberMeaning(number), row == readme.end() ? "" : row->second) << number;
  }
}

}  // namespace
}  // namespace listora
