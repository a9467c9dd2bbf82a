// Escaping the pieces of a body line straight into a buffer, as the entry formatter does: a
// description with nothing to escape, one with an "&", a short column, and a description with
// code page 437 letters.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "html/html_escape.h"

namespace listora {
namespace {

// Arguments: the piece (0: a plain description, 1: a description with "&", 2: a size column,
// 3: a description with letters of 128 or more), and the writer (0: the portable one, byte by
// byte; 1: the fast one).
void BM_WriteEscapedCp437Html(benchmark::State& state) {
  const std::vector<std::string> pieces = {
      "Adventure game of the caves under the lake, with maps and hints",
      "Sound & music drivers for the board's door games, with setup",
      "   184320",
      "Spel f\x94r sm\x86 barn: r\x84kna, l\x84sa och m\x86la, med ljud och bilder",
  };
  const std::string& piece = pieces[static_cast<size_t>(state.range(0))];
  // The piece held with the margin the writer may read past its end.
  const std::string held = piece + std::string(kEscapeReadMargin, ' ');
  const std::string_view text(held.data(), piece.size());
  std::vector<char> room(EscapedCp437HtmlRoom(piece.size()));
  const auto writer = state.range(1) != 0 ? WriteEscapedCp437Html : WriteEscapedCp437HtmlByBytes;
  for (auto _ : state) {
    char* const end = writer(room.data(), text);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(piece.size()));
}
BENCHMARK(BM_WriteEscapedCp437Html)
    ->ArgNames({"piece", "fast"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// A link path and file name as an href.
void BM_WriteEscapedHref(benchmark::State& state) {
  const std::string path = "C/PCB/FILES/C12/D0417/ADVENTUR.ZIP";
  std::vector<char> room(EscapedHrefRoom(path.size()));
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
