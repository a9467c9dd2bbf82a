// Reads arbitrary text files by the board's line rule, through a source that hands the bytes
// out in small pieces, and writes the lines back: the lines must be those the rule gives, and
// writing them with CR LF and reading them again must give them back.
//
// Input: byte 0 is the most bytes the source gives at a time (0 stands for all of them); the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chunked_source.h"
#include "fuzz_input.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Require;

std::vector<std::string> ReadAllLines(std::string_view bytes, size_t chunk) {
  listora::fuzz::ChunkedSource source(bytes, chunk);
  listora::TextLineReader reader(source);
  std::vector<std::string> lines;
  while (reader.HasLine()) lines.push_back(reader.ReadLine());
  Require(reader.NextLine().empty() && !reader.HasLine(), "no line is read once none is left");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const uint8_t chunk_byte = input.Byte();
  const size_t chunk = chunk_byte == 0 ? size : chunk_byte;
  const std::string_view bytes = input.Rest();

  const std::vector<std::string> lines = ReadAllLines(bytes, chunk);
  Require(lines == listora::fuzz::TextLinesOf(bytes), "the lines are those the line rule gives");

  listora::MemorySink sink;
  {
    listora::TextLineWriter writer(sink);
    for (const std::string& line : lines) writer.WriteLine(line);
    writer.Flush();
  }
  Require(ReadAllLines(sink.bytes(), chunk) == lines, "lines written with CR LF read back whole");
  return 0;
}
