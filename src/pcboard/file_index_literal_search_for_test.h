#ifndef LISTORA_PCBOARD_FILE_INDEX_LITERAL_SEARCH_FOR_TEST_H_
#define LISTORA_PCBOARD_FILE_INDEX_LITERAL_SEARCH_FOR_TEST_H_

// The look-up in a board's file-location index done the long way, as the index's layout
// describes it, straight from the bytes of the file: the oracle of the program's look-ups in
// the unit tests and the fuzz targets. It shares no code with the program. Not part of it.

#include <cstdint>
#include <string>
#include <string_view>

namespace listora::test_files {

// The search form of a name field, of any length: upper-cased (a to z only) and trimmed of
// blanks; with a dot, the part before the first dot padded with blanks to 8 characters, then
// everything after that dot.
inline std::string LiteralIndexKey(std::string_view name_field) {
  std::string name;
  for (const char c : name_field) name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  name = name.substr(first, name.find_last_not_of(' ') + 1 - first);
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name;
  std::string key = name.substr(0, dot);
  while (key.size() < 8) key += ' ';
  return key + name.substr(dot + 1);
}

// What a look-up gives: the trimmed path text of the file's directory ("" when the index does
// not know the file) and the number of its path record (0 with ""), or that the path record
// found has no NUL in its 64 bytes.
struct LiteralAnswer {
  std::string location;
  bool path_without_nul = false;
  int64_t path_number = 0;
  bool operator==(const LiteralAnswer&) const = default;
};

// The key's letter range scanned record by record in file order, every byte past the end of
// the file read as NUL; the first name equal to the key wins.
inline LiteralAnswer LiteralLookup(std::string_view file, std::string_view name_field) {
  const auto byte = [&](uint64_t at) -> int64_t {
    return at < file.size() ? static_cast<unsigned char>(file[at]) : 0;
  };
  const auto word = [&](uint64_t at) { return byte(at) + 256 * byte(at + 1); };
  const auto entry = [&](int64_t k) { return word(static_cast<uint64_t>(2 * k)); };
  const int64_t name_count = word(0);

  const std::string key = LiteralIndexKey(name_field);
  if (key.size() != 11) return {};
  const int64_t c = static_cast<unsigned char>(key[0]) - 64;
  int64_t first = 0;
  int64_t count = entry(1);
  if (c >= 1 && c <= 25) {
    first = entry(c);
    count = entry(c + 1) - entry(c);
  } else if (c == 26) {
    first = entry(26);
    count = name_count - entry(26);
  }
  for (int64_t record = first; record < first + count; ++record) {
    const auto at = static_cast<uint64_t>(128 + 13 * record);
    std::string name;
    for (uint64_t i = 0; i < 11; ++i) name += static_cast<char>(byte(at + i));
    if (name != key) continue;
    const int64_t path_number = byte(at + 11) + 256 * byte(at + 12);
    const auto path_at = static_cast<uint64_t>(128 + 13 * name_count + 64 * path_number);
    std::string path;
    for (uint64_t i = 0; i < 64; ++i) {
      if (byte(path_at + i) == 0) {
        const size_t start = path.find_first_not_of(' ');
        if (start == std::string::npos) return {};
        return {path.substr(start, path.find_last_not_of(' ') + 1 - start), false, path_number};
      }
      path += static_cast<char>(byte(path_at + i));
    }
    return {"", true};
  }
  return {};
}

}  // namespace listora::test_files

#endif  // LISTORA_PCBOARD_FILE_INDEX_LITERAL_SEARCH_FOR_TEST_H_
