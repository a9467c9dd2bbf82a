// The members-list check of every page: the list is read afresh for each page, so a board of
// 2,500 directories with a list of 2,500 lines reads 6 million list lines per run.

#include <benchmark/benchmark.h>

#include <string>

#include "html/page_writer.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

// A members list of `lines` directory-text paths in mixed letter case, CR LF line ends.
std::string MembersList(int lines) {
  std::string list;
  for (int i = 0; i < lines; ++i) {
    list += (i % 2 == 0 ? "C:\\PCB\\TXT\\T" : "c:\\pcb\\txt\\t") + std::to_string(i) + ".TXT\r\n";
  }
  return list;
}

// Argument: the number of list lines. The directory sought is not in the list, so every line
// is read and compared, as for a page marked for members only.
void BM_InMembersList(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string list = MembersList(lines);
  for (auto _ : state) {
    MemorySource source(list);
    TextLineReader reader(source);
    benchmark::DoNotOptimize(InMembersList(reader, "C:\\PCB\\TXT\\NOT-LISTED.TXT"));
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_InMembersList)->ArgName("lines")->Arg(500)->Arg(2500);

}  // namespace
}  // namespace listora
