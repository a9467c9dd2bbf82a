// Look-ups in the board's file-location index: the time of one look-up must stay the same
// whatever the size of the index and of the letter range that the name falls in.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "pcboard/file_index.h"
#include "pcboard/file_index_file_for_test.h"

namespace listora {
namespace {

using test_files::SyntheticIndexFile;
using test_files::SyntheticIndexName;

// Arguments: the number of names, and over how many letters they spread (1: the whole index
// is one letter range; 26: ranges of about a 26th of it).
void BM_LookupFileLocation(benchmark::State& state) {
  const int name_count = static_cast<int>(state.range(0));
  const int letters = static_cast<int>(state.range(1));
  const std::string file = SyntheticIndexFile(name_count, letters, 1000);
  const FileIndex index(ParseIndexHeader(file), file, "C:\\PCB\\FILES.IDX");

  // Names spread over the whole index, found ones and missing ones in turn.
  std::vector<std::string> probes;
  for (int i = 0; i < 1024; ++i) {
    const int number = static_cast<int>((static_cast<long long>(i) * 7919) % name_count);
    std::string name = SyntheticIndexName(number, name_count, letters);
    if (i % 2 == 1) name.replace(8, 4, ".ARJ");
    probes.push_back(name);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.LookupFileLocation(IndexProbe(probes[next])));
    next = (next + 1) % probes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupFileLocation)
    ->ArgNames({"names", "letters"})
    ->Args({1000, 1})
    ->Args({1000, 26})
    ->Args({65535, 1})
    ->Args({65535, 26});

// Look-ups as the page loop makes them on a listing in no order: the probe of every name made
// three names ahead, and prefetched then (argument 1) or not (0), in an index too large for the
// caches once the names are spread over 2^16 names.
void BM_LookupPrefetchedAhead(benchmark::State& state) {
  constexpr int kNames = 65535;
  constexpr size_t kAhead = 3;
  const bool prefetch = state.range(0) != 0;
  const std::string file = SyntheticIndexFile(kNames, 26, 1000);
  const FileIndex index(ParseIndexHeader(file), file, "C:\\PCB\\FILES.IDX");
  std::vector<std::string> names;
  for (int i = 0; i < 65536; ++i) {
    const int number = static_cast<int>((static_cast<long long>(i) * 40503) % kNames);
    names.push_back(SyntheticIndexName(number, kNames, 26));
  }
  std::array<IndexProbe, kAhead + 1> ahead;
  for (size_t n = 0; n < kAhead; ++n) ahead[n] = IndexProbe(names[n]);
  size_t next = 0;
  for (auto _ : state) {
    IndexProbe& upcoming = ahead[(next + kAhead) % ahead.size()];
    upcoming = IndexProbe(names[(next + kAhead) % names.size()]);
    if (prefetch) index.Prefetch(upcoming);
    benchmark::DoNotOptimize(index.LookupFileLocation(ahead[next % ahead.size()]));
    next = (next + 1) % names.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupPrefetchedAhead)->ArgName("prefetch")->Arg(0)->Arg(1);

// The one-time cost of taking the whole index into memory at the first look-up of a run.
void BM_LoadFileIndex(benchmark::State& state) {
  const std::string file = SyntheticIndexFile(static_cast<int>(state.range(0)), 26, 1000);
  const IndexHeader header = ParseIndexHeader(file);
  for (auto _ : state) {
    const FileIndex index(header, file, "C:\\PCB\\FILES.IDX");
    benchmark::DoNotOptimize(&index);
  }
}
BENCHMARK(BM_LoadFileIndex)->ArgName("names")->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace listora
