// Looks names up in arbitrary file-location indexes, through the header read at start and the
// image read at the first look-up, and compares every answer with a walk of the key's letter
// range record by record in file order (the tests' literal search). Before each look-up the name
// two places on (in turn) is prefetched, as the page loop prefetches names ahead: no prefetch may
// change an answer.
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

#include "base/failure.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/file_index.h"
#include "pcboard/file_index_literal_search_for_test.h"

namespace {

using listora::fuzz::Require;

constexpr size_t kHeaderNumbers = 28;
constexpr unsigned kHeaderBound = 512;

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
  listora::test_files::MemoryFileSystem fs;
  fs.Add("C:\\PCB\\FILELOC.IDX", bytes);
  const listora::IndexHeader header = listora::LoadIndexHeader(fs, "C:\\PCB\\FILELOC.IDX");
  listora::IndexFileLocator locator(fs, "C:\\PCB\\FILELOC.IDX", header);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    locator.Prefetch(listora::IndexProbe(names[(i + 2) % names.size()]));
    locator.PrefetchPath(listora::IndexProbe(names[(i + 1) % names.size()]));
    listora::test_files::LiteralAnswer answer;
    try {
      const listora::FileLocation found = locator.LookupFileLocation(listora::IndexProbe(name));
      answer.location = found.directory;
      answer.path_number = found.path_number;
    } catch (const listora::Failure& failure) {
      Require(failure.error_number() == listora::kInvalidArgument,
              "a look-up fails only for a path record without an end, with error 5");
      answer.path_without_nul = true;
    }
    Require(answer == listora::test_files::LiteralLookup(bytes, name),
            "a look-up finds what a walk of the key's letter range in file order finds");
  }
  return 0;
}
