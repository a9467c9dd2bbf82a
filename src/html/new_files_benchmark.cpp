// Keeping the newest files for the feed while the pages are written: a page of entries of
// which, as on a large board, nearly every one is older than the files already kept.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "html/entry_cut.h"
#include "html/new_files.h"

namespace listora {
namespace {

// A page of 1,000 linked entries of a thousand days, with a continuation line after every
// tenth.
void BM_NewFilesPage(benchmark::State& state) {
  std::vector<std::string> lines;
  std::vector<std::string> locations;
  for (int i = 0; i < 1000; ++i) {
    char line[96];
    std::snprintf(line, sizeof(line), "FILE%04d.ZIP    123456 %02d-%02d-9%d  Adventure game", i,
                  i % 12 + 1, i % 28 + 1, i % 10);
    lines.push_back(line);
    locations.push_back("D/FILES/C12/D" + std::to_string(i % 50) + "/");
    if (i % 10 == 0) {
      lines.push_back(std::string(31, ' ') + "| and a second line of text");
      locations.emplace_back();
    }
  }
  NewFiles files("ftp://ftp.example.com/");
  const DirectoryEntry directory{"C:\\PCB\\FILES\\GAMES.TXT", "GAMES", "MAIN BOARD"};
  for (auto _ : state) {
    files.BeginDirectory(1, directory);
    for (size_t i = 0; i < lines.size(); ++i) {
      files.Line(ReadListingLine(lines[i], CutEntry(lines[i])), locations[i]);
    }
    files.EndDirectory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NewFilesPage);

}  // namespace
}  // namespace listora
