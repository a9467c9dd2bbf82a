// The members-list check of every page: the list is read afresh for each page, so a board of
// 2,500 directories with a list of 2,500 lines reads 6 million list lines per run.

#include <benchmark/benchmark.h>

#include <string>

#include "config/path_list.h"
#include "host/memory_file_system_for_test.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;

// A members list of `lines` directory-text paths in mixed letter case, CR LF line ends.
std::string MembersList(int lines) {
  std::string list;
  for (int i = 0; i < lines; ++i) {
    list += (i % 2 == 0 ? "C:\\PCB\\TXT\\T" : "c:\\pcb\\txt\\t") + std::to_string(i) + ".TXT\r\n";
  }
  return list;
}

// Argument: the number of list lines. The directory sought is not in the list, so every line
// counts, as for a page marked for members only. Arg 1: the list changes before every page.
void BM_MembersListCheck(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool changing = state.range(1) != 0;
  MemoryFileSystem fs;
  std::string list = MembersList(lines);
  fs.Add("C:\\PCB\\MEMBERS.LST", list);
  PathList members("C:\\PCB\\MEMBERS.LST", PathList::LineForm::kAsWritten, ReadRole::kMembersList);
  int page = 0;
  for (auto _ : state) {
    if (changing) {
      list[0] = (++page % 2 == 0) ? 'C' : 'c';
      fs.Add("C:\\PCB\\MEMBERS.LST", list);
    }
    benchmark::DoNotOptimize(members.Holds(fs, "C:\\PCB\\TXT\\NOT-LISTED.TXT"));
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_MembersListCheck)
    ->ArgNames({"lines", "changing"})
    ->Args({500, 0})
    ->Args({2500, 0})
    ->Args({2500, 1});

}  // namespace
}  // namespace listora
