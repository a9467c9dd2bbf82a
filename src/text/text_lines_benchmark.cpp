// Reading text files line by line: the work files, the lists and the debug copies all go
// through TextLineReader.

#include <benchmark/benchmark.h>

#include <string>

#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

// Argument: the length of each line. A megabyte of lines ended by CR LF.
void BM_NextLine(benchmark::State& state) {
  const auto length = static_cast<size_t>(state.range(0));
  std::string text;
  while (text.size() < 1'000'000) text += std::string(length, 'x') + "\r\n";
  for (auto _ : state) {
    MemorySource source(text);
    TextLineReader reader(source);
    while (reader.HasLine()) {
      benchmark::DoNotOptimize(reader.NextLine());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NextLine)->ArgName("length")->Arg(30)->Arg(80)->Arg(1000);

}  // namespace
}  // namespace listora
