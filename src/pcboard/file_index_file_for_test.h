#ifndef LISTORA_PCBOARD_FILE_INDEX_FILE_FOR_TEST_H_
#define LISTORA_PCBOARD_FILE_INDEX_FILE_FOR_TEST_H_

// Builds the bytes of a board's file-location index, for unit tests and benchmarks. Not part
// of the program.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace listora::test_files {

// A 16-bit number as the index stores it: low byte first.
inline std::string IndexWord(int value) {
  return {static_cast<char>(value % 256), static_cast<char>(value / 256)};
}

// A name record: 11 name bytes as given (NUL-padded when shorter), then the path number's
// two bytes as given.
struct IndexNameRecord {
  std::string name;
  int first_byte = 0;
  int second_byte = 0;
};

// An index file: NameCount, the letter table entries given (the others 0), the name records
// from offset 128 and then the path records, each NUL-padded to 64 bytes unless it fills
// them. `length` cuts the file short.
inline std::string IndexFile(int name_count, const std::map<int, int>& letter_table,
                             const std::vector<IndexNameRecord>& names,
                             const std::vector<std::string>& paths,
                             size_t length = std::string::npos) {
  std::string bytes = IndexWord(name_count);
  for (int k = 1; k <= 27; ++k) {
    const auto entry = letter_table.find(k);
    bytes += IndexWord(entry == letter_table.end() ? 0 : entry->second);
  }
  bytes.resize(128, '\0');
  for (const IndexNameRecord& record : names) {
    bytes += record.name + std::string(11 - record.name.size(), '\0');
    bytes += static_cast<char>(record.first_byte);
    bytes += static_cast<char>(record.second_byte);
  }
  for (const std::string& path : paths) bytes += path + std::string(64 - path.size(), '\0');
  if (length < bytes.size()) bytes.resize(length);
  return bytes;
}

// The name field of name number `number` of a synthetic index: its letter, seven digits and
// ".ZIP", the letter chosen so that the names spread evenly over the first `letters` letters.
inline std::string SyntheticIndexName(int number, int name_count, int letters) {
  char name[16];
  const int letter = static_cast<int>(static_cast<long long>(number) * letters / name_count);
  std::snprintf(name, sizeof name, "%c%07d.ZIP", 'A' + letter, number);
  return name;
}

// An index of `name_count` synthetic names in name order, grouped by letter as a board's
// index is, each under one of `path_count` directories.
inline std::string SyntheticIndexFile(int name_count, int letters, int path_count) {
  std::vector<IndexNameRecord> names;
  std::map<int, int> letter_table;
  for (int k = 1; k <= 26; ++k) letter_table[k] = name_count;
  for (int number = name_count - 1; number >= 0; --number) {
    const std::string name = SyntheticIndexName(number, name_count, letters);
    letter_table[name[0] - 'A' + 1] = number;
  }
  for (int k = 25; k >= 1; --k) letter_table[k] = std::min(letter_table[k], letter_table[k + 1]);
  for (int number = 0; number < name_count; ++number) {
    const std::string name = SyntheticIndexName(number, name_count, letters);
    const int path = number % path_count;
    names.push_back({name.substr(0, 8) + "ZIP", path % 256, path / 256});
  }
  std::vector<std::string> paths;
  for (int path = 0; path < path_count; ++path) {
    paths.push_back("D:\\FILES\\AREA" + std::to_string(path) + "\\");
  }
  return IndexFile(name_count, letter_table, names, paths);
}

}  // namespace listora::test_files

#endif  // LISTORA_PCBOARD_FILE_INDEX_FILE_FOR_TEST_H_
