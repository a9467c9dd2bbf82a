// Writing the search page's data: text into string literals, and whole records of a listing
// as FindData writes them while the pages are written.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "html/entry_cut.h"
#include "html/find_data.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

const std::string kDescription = "Adventure game of the caves under the lake, with maps & hints";

void BM_WriteJavaScriptText(benchmark::State& state) {
  std::vector<char> room(JavaScriptTextRoom(kDescription.size()));
  for (auto _ : state) {
    char* const end = WriteJavaScriptText(room.data(), kDescription, true);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDescription.size()));
}
BENCHMARK(BM_WriteJavaScriptText);

// Discards what it is given.
class NullSink : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

// A page of 1,000 linked entries in 50 folders, with a continuation line after every tenth.
void BM_FindDataPage(benchmark::State& state) {
  std::vector<std::string> lines;
  std::vector<std::string> locations;
  for (int i = 0; i < 1000; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "FILE%04d.ZIP", i);
    lines.push_back(std::string(name) + "    123456 05-14-95  " + kDescription);
    locations.push_back("D/FILES/C12/D" + std::to_string(i % 50) + "/");
    if (i % 10 == 0) {
      lines.push_back(std::string(31, ' ') + "| and a second line of text");
      locations.emplace_back();
    }
  }
  NullSink sink;
  TextLineWriter out(sink);
  FindData data(out, "ftp://ftp.example.com/");
  for (auto _ : state) {
    data.BeginDirectory(1, "UTILITIES", "MAIN BOARD");
    for (size_t i = 0; i < lines.size(); ++i) {
      data.Line(ReadListingLine(lines[i], CutEntry(lines[i])), locations[i]);
    }
    data.EndDirectory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FindDataPage);

}  // namespace
}  // namespace listora
