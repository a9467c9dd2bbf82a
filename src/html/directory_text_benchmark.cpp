// Reading and formatting a directory text of a million file entries, as the page writer
// drives it: DirectoryText hands out the lines, EntryFormatter turns each into a body line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "html/directory_text.h"
#include "html/entry_formatter.h"
#include "pcboard/file_index.h"
#include "pcboard/file_index_file_for_test.h"

namespace listora {
namespace {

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

// The index as the page writer's locator holds it after its first look-up.
class InMemoryLocator : public FileLocator {
 public:
  explicit InMemoryLocator(const std::string& file) : index_(ParseIndexHeader(file), file) {}
  std::string_view LookupFileLocation(std::string_view name_field) override {
    return index_.LookupFileLocation(name_field);
  }
  void Prefetch(std::string_view name_field) override { index_.Prefetch(name_field); }

 private:
  FileIndex index_;
};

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
  InMemoryLocator locator(SyntheticIndexFile(kIndexNames, 26, 1000));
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
      FormatNextLine(text, page, formatter, false);
      while (!text.AtEndOfText()) FormatNextLine(text, page, formatter, false);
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
