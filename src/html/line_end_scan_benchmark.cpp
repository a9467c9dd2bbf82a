// The search for the end of a directory-text line, as the reader makes it on each line: the
// portable form against the fast one.

#include <benchmark/benchmark.h>

#include <string>

#include "html/line_end_scan.h"

namespace listora {
namespace {

// Arguments: the bytes before the line end (a short line, a full one of 79), and the search
// (0: the portable one, byte by byte; 1: the fast one).
void BM_FirstLineEnd(benchmark::State& state) {
  const auto length = static_cast<size_t>(state.range(0));
  const std::string bytes = std::string(length, 'x') + "\r\nNEXT.ZIP";
  const auto search = state.range(1) != 0 ? FirstLineEnd : FirstLineEndByBytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(search(bytes));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}
BENCHMARK(BM_FirstLineEnd)->ArgNames({"length", "fast"})->ArgsProduct({{20, 79}, {0, 1}});

}  // namespace
}  // namespace listora
