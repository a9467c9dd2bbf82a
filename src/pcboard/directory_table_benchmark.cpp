// The duplicate test of the directory-list stage: 2500 distinct directories, then every
// further conference listing all of them again, so that each record is compared with a full
// table. A row-by-row comparison would cost 2500 comparisons per record.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/memory_file_system_for_test.h"
#include "pcboard/directory_list.h"
#include "pcboard/directory_list_record_for_test.h"

namespace listora {
namespace {

using test_files::DirListRecord;
using test_files::MemoryReadableFile;

// Argument: how many conferences list the same 2500 directories.
void BM_DirectoryListDuplicates(benchmark::State& state) {
  const int conferences = static_cast<int>(state.range(0));
  std::string list;
  for (int row = 1; row <= 2500; ++row) {
    list += DirListRecord("c:\\pcb\\files\\dir" + std::to_string(row), "Description");
  }
  for (auto _ : state) {
    DirectoryTable table;
    for (int conference = 0; conference < conferences; ++conference) {
      ByteFileReader file(std::make_unique<MemoryReadableFile>(list), "C:\\PCB\\DIR.LST",
                          ReadRole::kDirListFile);
      AddDirectoryListFile(file, "Conference", table);
    }
    benchmark::DoNotOptimize(table.EntryCount());
  }
  state.SetItemsProcessed(state.iterations() * conferences * 2500);
}
BENCHMARK(BM_DirectoryListDuplicates)
    ->ArgName("conferences")
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace listora
