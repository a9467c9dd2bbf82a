// Escaping the pieces of a body line straight into a buffer, as the entry formatter does: a
// description with nothing to escape, one with an "&", and a short column.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "html/html_escape.h"

namespace listora {
namespace {

// Argument: the piece (0: a plain description, 1: a description with "&", 2: a size column).
void BM_WriteEscapedHtml(benchmark::State& state) {
  const std::vector<std::string> pieces = {
      "Adventure game of the caves under the lake, with maps and hints",
      "Sound & music drivers for the board's door games, with setup",
      "   184320",
  };
  const std::string& piece = pieces[static_cast<size_t>(state.range(0))];
  // The piece held with the margin the writer may read past its end.
  const std::string held = piece + std::string(kMargin, ' ');
  const std::string_view text(held.data(), piece.size());
  std::vector<char> room(kRoomPerByte * piece.size() + kMargin);
  for (auto _ : state) {
    char* const end = WriteEscapedHtml(room.data(), text);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_WriteEscapedHtml)->ArgName("piece")->Arg(0)->Arg(1)->Arg(2);

// A link path and file name as an href.
void BM_WriteEscapedHref(benchmark::State& state) {
  const std::string path = "C/PCB/FILES/C12/D0417/ADVENTUR.ZIP";
  std::vector<char> room(kRoomPerByte * path.size() + kMargin);
  for (auto _ : state) {
    char* const end = WriteEscapedHref(room.data(), path);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(path.size()));
}
BENCHMARK(BM_WriteEscapedHref);

}  // namespace
}  // namespace listora
