// Reading and formatting a directory text of a million file entries, as the page writer
// drives it: DirectoryText hands out the lines, LinesAhead holds a few ahead with their probes,
// EntryFormatter turns each into a body line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "host/memory_file_system_for_test.h"
#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "html/lines_ahead.h"
#include "pcboard/file_index.h"
#include "pcboard/file_index_file_for_test.h"
#include "text/byte_stream.h"
#include "text/text_lines.h"

namespace listora {
namespace {

using test_files::MemoryFileSystem;
using test_files::SyntheticIndexFile;
using test_files::SyntheticIndexName;

constexpr int kEntries = 1'000'000;
constexpr int kIndexNames = 65535;

// A million file entries under three header lines, with a description line now and then;
// the names are those of the synthetic index, so that every entry is found there.
const std::string& MillionEntryText() {
  static const std::string text = [] {
    std::string bytes = "Header one\r\nHeader two\r\nHeader three\r\n";
    char line[128];
    for (int i = 0; i < kEntries; ++i) {
      const std::string name = SyntheticIndexName(i % kIndexNames, kIndexNames, 26);
      std::snprintf(line, sizeof line,
                    "%-12s%9d 01-02-93  Entry %d of the board's files & more\r\n", name.c_str(), i,
                    i);
      bytes += line;
      if (i % 10 == 0) bytes += "                                | continued description\r\n";
    }
    return bytes;
  }();
  return text;
}

class NoSideFile : public SideFile {
 public:
  void Overwrite(std::string_view) override {}
};

// Counts the page's bytes without keeping them.
class CountingSink : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override { count += bytes.size(); }
  size_t count = 0;
};

// Argument: the link mode (0: no links, 1: FTP links with a look-up per entry).
void BM_FormatMillionEntryText(benchmark::State& state) {
  const std::string& text_bytes = MillionEntryText();
  // The index is read into memory at the first look-up, before the first round is timed.
  MemoryFileSystem fs;
  const std::string index = SyntheticIndexFile(kIndexNames, 26, 1000);
  fs.Add("C:\\PCB\\DLPATH.IDX", index);
  IndexFileLocator locator(fs, "C:\\PCB\\DLPATH.IDX", ParseIndexHeader(index));
  locator.LookupFileLocation(IndexProbe("A0000000.ZIP"));
  NoSideFile side_file;
  Settings settings;
  settings.LinkMode = static_cast<LinkKind>(state.range(0));
  settings.MembersAll = true;
  settings.FtpHost = "ftp.example.com";
  size_t page_bytes = 0;
  for (auto _ : state) {
    EntryFormatter formatter(settings, locator, side_file);
    MemorySource source(text_bytes);
    DirectoryText text(source);
    CountingSink sink;
    {
      TextLineWriter page(sink);
      text.SkipHeaderLines(3);
      LinesAhead lines(text, formatter, false);
      do {
        page.WriteLine(formatter.FormatLine(lines.Next()).body);
      } while (!lines.AtEnd());
    }
    page_bytes = sink.count;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text_bytes.size()));
  state.counters["page_MB"] = static_cast<double>(page_bytes) / 1e6;
}
BENCHMARK(BM_FormatMillionEntryText)
    ->ArgName("link_mode")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace listora
