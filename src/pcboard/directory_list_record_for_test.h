#ifndef LISTORA_PCBOARD_DIRECTORY_LIST_RECORD_FOR_TEST_H_
#define LISTORA_PCBOARD_DIRECTORY_LIST_RECORD_FOR_TEST_H_

// Builds the 96-byte records of a conference's directory-list file, for unit tests and
// benchmarks. Not part of the program.

#include <string>
#include <string_view>

namespace listora::test_files {

// One record: the path blank-padded to 30 bytes at 0, the description blank-padded to 35 at
// 59. The unused bytes are "~", so that a field cut one byte too wide shows. A path of 30
// bytes is taken as given, NUL bytes included.
inline std::string DirListRecord(std::string_view path, std::string_view description) {
  std::string record(96, '~');
  record.replace(0, 30, std::string(path) + std::string(30 - path.size(), ' '));
  record.replace(59, 35, std::string(description) + std::string(35 - description.size(), ' '));
  return record;
}

}  // namespace listora::test_files

#endif  // LISTORA_PCBOARD_DIRECTORY_LIST_RECORD_FOR_TEST_H_
