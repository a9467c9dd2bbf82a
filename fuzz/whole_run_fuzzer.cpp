// Runs the whole program on a board held in memory: every file of the board, listora.cfg and
// listora.drv included, comes from the input. Whatever the board holds, the run ends finished
// or stopped with its report; it writes only the files the program writes (pages, the index
// page, its work files and log), every other file stays byte for byte as it was; it leaves no
// file open and no temporary page; the screen holds no control byte; and standard error and
// the report of the set-up check, which runs first on the same board, hold characters only;
// a feed holds no byte that XML forbids.
//
// Input: byte 0, bit 0: the screen is a terminal, bit 1: --find, bit 2: --feed; then up to 64
// pairs of fields, a path
// relative to the run's folder /run (separators either way; "." and ".." are dropped) and the
// file's bytes. The folder /run/web always exists.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "host/dos_file_system.h"
#include "host/memory_host_files.h"
#include "host_tree.h"
#include "run/console.h"
#include "run/diagnostics.h"
#include "run/driver.h"
#include "run/setup_check.h"
#include "text/byte_stream.h"
#include "text/printable_text.h"
#include "text/text_rules.h"

namespace {

using listora::fuzz::Require;

// The names the program writes, replaces or removes: pages, the index page, the search page,
// its data and the feed (in any folder HtmlDir may name), their temporary names, and its own
// files in the run's folder.
bool MayBeWritten(const std::string& path) {
  const std::string name = listora::UpperCase(path.substr(path.rfind('/') + 1));
  if (name.starts_with("DERIR") && name.ends_with(".HTM") && name.size() >= 9) return true;
  for (const char* page : {"DOVORA.HTM", "DOVFIND.HTM", "DOVFIND.JS", "DOVNEW.XML"}) {
    if (name == page) return true;
  }
  if (name == "LISTORA.TMP" || name == "LISTORA1.TMP") return true;
  const bool in_run_folder = path.rfind('/') == std::string_view("/run").size();
  return in_run_folder && (name == "CLIST.$$$" || name == "DIRLIST.$$$" || name == "CONTENTS.$$$" ||
                           name == "DEBUG.HTM" || name == "LISTORA.X");
}

// The screen as printed or drawn: UTF-8 glyphs, LF, and on a terminal the ESC of its sequences.
bool HoldsNoControlByte(std::string_view screen, bool terminal) {
  for (const char c : screen) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n' || (terminal && byte == 0x1b)) continue;
    if (byte < 32 || byte == 127) return false;
  }
  return true;
}

// Text for the operator's terminal: lines of printable UTF-8, which the host-path rule leaves
// as they are, each ended by LF.
bool HoldsOnlyCharacters(std::string_view text) {
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.size() == text.size() || listora::PrintableHostText(line) != line) return false;
    text.remove_prefix(line.size() + 1);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const uint8_t options = input.Byte();
  const bool terminal = (options & 1) != 0;
  listora::MemoryHostFiles host("/run");
  host.AddFolder("/run/web");
  listora::fuzz::AddFiles(input, host, "/run", 64);
  std::map<std::string, std::string> before;
  listora::fuzz::CollectFiles(host, "/", before);

  {
    listora::DosFileSystem fs(host);
    listora::MemorySink report;
    listora::Diagnostics diagnostics(fs);
    listora::CheckSetUp(fs, report, diagnostics);
    Require(HoldsOnlyCharacters(report.bytes()), "the check's report holds characters only");
    Require(HoldsOnlyCharacters(diagnostics.text()), "the check's stderr holds characters only");
  }

  listora::MemorySink screen;
  int status = 0;
  {
    listora::DosFileSystem fs(host);
    listora::Console console(screen, terminal);
    listora::Diagnostics diagnostics(fs);
    status = listora::RunListora(fs, console, diagnostics,
                                 {.find_page = (options & 2) != 0, .feed = (options & 4) != 0});
    console.Finish();
    Require(HoldsOnlyCharacters(diagnostics.text()), "standard error holds characters only");
  }
  Require(status == listora::kFinished || status == listora::kStopped,
          "a run ends finished or stopped by its report");
  Require(host.OpenHandles() == 0, "every file the run opened is closed");
  Require(HoldsNoControlByte(screen.bytes(), terminal), "the screen holds no control byte");

  std::map<std::string, std::string> after;
  listora::fuzz::CollectFiles(host, "/", after);
  for (const auto& [path, bytes] : before) {
    if (MayBeWritten(path)) continue;
    const auto found = after.find(path);
    Require(found != after.end() && found->second == bytes,
            "a file the program does not write stays as it was");
  }
  for (const auto& [path, bytes] : after) {
    Require(before.contains(path) || MayBeWritten(path), "the run writes only its own files");
    if (path.ends_with("/dovnew.xml") && !before.contains(path)) {
      for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        Require(byte >= 32 || byte == '\t' || byte == '\n' || byte == '\r',
                "the feed holds no control byte that XML forbids");
      }
    }
    if (path.ends_with("/listora.tmp") || path.ends_with("/listora1.tmp")) {
      Require(before.contains(path) && before.at(path) == bytes,
              "no temporary page is left behind");
    }
  }
  return 0;
}
