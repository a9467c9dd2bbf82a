// Looks names up in arbitrary file-location indexes, through the header read at start and the
// image read at the first look-up, and compares every answer with a walk of the key's letter
// range record by record in file order. Before each look-up the name two places on (in turn) is
// prefetched, as the entry formatter prefetches names ahead: no prefetch may change an answer.
//
// Input: byte 0 & 3, plus 1, is how many names are looked up; each name is a field (at most
// its first 12 bytes are used, as a name field has 12 columns); the rest is the index. Each of
// the 28 header numbers of the index is taken modulo 512 (and written back so), which keeps
// NameCount and the letter ranges small enough for thousands of inputs a second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "host/failure.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/file_index.h"

namespace {

using listora::fuzz::Require;

constexpr size_t kHeaderNumbers = 28;
constexpr unsigned kHeaderBound = 512;

struct Answer {
  std::string location;
  int error = 0;
  bool operator==(const Answer&) const = default;
};

// The index file as bytes, read as the board's layout says.
class IndexImage {
 public:
  explicit IndexImage(std::string bytes) : bytes_(std::move(bytes)) {}

  // The 16-bit number at `offset`, low byte first; bytes past the end are 0.
  int64_t Number(uint64_t offset) const {
    return static_cast<unsigned char>(Byte(offset)) +
           256 * static_cast<unsigned char>(Byte(offset + 1));
  }
  // `length` bytes from `offset`, NUL past the end.
  std::string Bytes(uint64_t offset, size_t length) const {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(Byte(offset + i));
    return bytes;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  char Byte(uint64_t offset) const { return offset < bytes_.size() ? bytes_[offset] : '\0'; }
  std::string bytes_;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Upper-cased and trimmed; a dot gives the base padded with blanks to 8, then the extension.
std::string KeyOf(std::string_view name_field) {
  std::string name(Trimmed(name_field));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name;
  std::string key = name.substr(0, dot);
  while (key.size() < 8) key.push_back(' ');
  return key + name.substr(dot + 1);
}

// The letter's range of name records, searched one record at a time in file order.
Answer WalkedAnswer(const IndexImage& index, std::string_view name_field) {
  const std::string key = KeyOf(name_field);
  if (key.size() != 11) return {};
  const int64_t name_count = index.Number(0);
  const int64_t c = static_cast<unsigned char>(key[0]) - 64;
  int64_t first = 0;
  int64_t count = index.Number(2);
  if (c >= 1 && c <= 25) {
    first = index.Number(2 * c);
    count = index.Number(2 * (c + 1)) - first;
  } else if (c == 26) {
    first = index.Number(52);
    count = name_count - first;
  }
  for (int64_t record = first; record < first + count; ++record) {
    const uint64_t at = 128 + 13 * static_cast<uint64_t>(record);
    if (index.Bytes(at, 11) != key) continue;
    const int64_t path_number = index.Number(at + 11);
    const std::string path =
        index.Bytes(128 + 13 * static_cast<uint64_t>(name_count) + 64 * path_number, 64);
    const size_t end = path.find('\0');
    if (end == std::string::npos) return {"", listora::kInvalidArgument};
    return {std::string(Trimmed(std::string_view(path).substr(0, end))), 0};
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const size_t lookups = (input.Byte() & 3) + 1;
  std::vector<std::string_view> names;
  for (size_t i = 0; i < lookups; ++i) names.push_back(input.Field().substr(0, 12));
  std::string bytes(input.Rest());
  for (size_t k = 0; k < kHeaderNumbers && 2 * k < bytes.size(); ++k) {
    const unsigned low = static_cast<unsigned char>(bytes[2 * k]);
    const unsigned high =
        2 * k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * k + 1]) : 0;
    const unsigned bounded = (low + 256 * high) % kHeaderBound;
    bytes[2 * k] = static_cast<char>(bounded & 255);
    if (2 * k + 1 < bytes.size()) bytes[2 * k + 1] = static_cast<char>(bounded >> 8);
  }
  const IndexImage index(bytes);

  listora::test_files::MemoryFileSystem fs;
  fs.Add("C:\\PCB\\FILELOC.IDX", index.bytes());
  const listora::IndexHeader header = listora::LoadIndexHeader(fs, "C:\\PCB\\FILELOC.IDX");
  listora::IndexFileLocator locator(fs, "C:\\PCB\\FILELOC.IDX", header);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    locator.Prefetch(names[(i + 2) % names.size()]);
    Answer answer;
    try {
      answer.location = locator.LookupFileLocation(name);
    } catch (const listora::Failure& failure) {
      answer.error = failure.error_number();
    }
    Require(answer == WalkedAnswer(index, name),
            "a look-up finds what a walk of the key's letter range in file order finds");
  }
  return 0;
}
