// Reads the board name and the conference base path from arbitrary PCBOARD.DAT files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/pcboard_dat.h"
#include "text_line_model.h"

using listora::fuzz::Require;

// Takes the whole input as the file's bytes, with no fields cut from it, and holds the reader's
// result against a separate split of those bytes into lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  listora::test_files::MemoryFileSystem fs;
  fs.Add("C:\\PCB\\PCBOARD.DAT", std::string(bytes));
  const std::vector<std::string> lines = listora::fuzz::TextLinesOf(bytes);
  try {
    const listora::BoardValues values = listora::ReadPcboardDat(fs, "C:\\PCB");
    // Require aborts instead of throwing, so a broken rule is not swallowed by the catch below,
    // and lines[93] is reached only when it exists.
    Require(lines.size() >= 94, "a PCBOARD.DAT of fewer than 94 lines is never read whole");
    Require(values.BBSName == lines[93], "BBSName is line 94 exactly as read");
    Require(values.Cnames == lines[30], "Cnames is line 31 exactly as read");
  } catch (const listora::Failure& failure) {
    // Exactly 94 lines must succeed.
    Require(lines.size() < 94 && failure.error_number() == listora::kInputPastEnd,
            "only a PCBOARD.DAT of fewer than 94 lines fails, with error 62");
  }
  return 0;
}
