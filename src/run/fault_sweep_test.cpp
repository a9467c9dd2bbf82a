// Whole runs on the sample board in memory, with one host operation failing, or every one
// from some operation on, for every operation a clean run makes and every kind of failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_file_system.h"
#include "host/faulty_host_files_for_test.h"
#include "host/memory_host_files.h"
#include "run/console.h"
#include "run/driver.h"
#include "run/error_trap.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

using test_files::FaultClass;
using test_files::FaultSpan;
using test_files::FaultyHostFiles;

// The files of a run folder: each entry by its path relative to the folder, with a regular
// file's bytes ("file:" + bytes), a symbolic link's target ("link:" + target) or the kind of
// anything else ("folder", "other"). A start may also name a further name of a file
// ("hard link:" + its path).
using Tree = std::map<std::string, std::string>;

constexpr std::string_view kRunFolder = "/run";

// How the board links file names: the sample's FTP links with its members list, URL links
// offered to everyone, or those with the link tree (--link-tree) of the downloads below.
enum class Links { kFtp, kUrl, kUrlTree };

// Where a run starts: in the sample's run folder as committed (an empty "web" folder), or
// after a clean run there, with a page cut short by a killed run and an old page of a bigger
// board beside its pages, so that every old file is removed or replaced, or in the fresh
// folder while another run holds the locks of the run folder and of "web", so that the run
// waits for both.
enum class Start { kFresh, kRerun, kBusy };

// examples/ as committed: listora.cfg, listora.drv and board/, read once.
const Tree& SampleRunFolder() {
  static const Tree tree = [] {
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(LISTORA_SOURCE_DIR) / "examples";
    Tree read;
    const auto take = [&](const fs::path& file) {
      std::ifstream in(file, std::ios::binary);
      read[fs::relative(file, examples).generic_string()] =
          "file:" + std::string(std::istreambuf_iterator<char>(in), {});
    };
    take(examples / "listora.cfg");
    take(examples / "listora.drv");
    for (const auto& entry : fs::recursive_directory_iterator(examples / "board")) {
      if (entry.is_directory()) read[fs::relative(entry, examples).generic_string()] = "folder";
      if (entry.is_regular_file()) take(entry.path());
    }
    read["board"] = "folder";
    read["web"] = "folder";
    return read;
  }();
  return tree;
}

// The sample's listora.cfg, switched to URL links with MembersFile ALL where asked.
std::string Configuration(Links links) {
  const std::string& file = SampleRunFolder().at("listora.cfg");
  if (links == Links::kFtp) return file;
  std::vector<std::string> lines;                 // URL links, with or without the tree
  for (size_t start = 5; start < file.size();) {  // after "file:"
    const size_t end = file.find("\r\n", start);
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  lines.at(5) = "ALL";
  lines.at(9) = "URL";
  std::string text = "file:";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Adds every entry below `folder` of the host, and below its folders.
void AddTree(MemoryHostFiles& host, const std::string& folder, Tree& tree) {
  for (const std::string& name : host.ListFolder(folder).value) {
    const std::string path = folder + "/" + name;
    const std::string relative = path.substr(kRunFolder.size() + 1);
    switch (*host.KindAt(path)) {
      case HostEntryKind::kRegular:
        tree[relative] = "file:" + *host.BytesAt(path);
        break;
      case HostEntryKind::kFolder:
        tree[relative] = "folder";
        AddTree(host, path, tree);
        break;
      case HostEntryKind::kLink:
        tree[relative] = "link:" + *host.LinkAt(path);
        break;
      case HostEntryKind::kOther:
        tree[relative] = "other";
        break;
    }
  }
}

// The run folder of `host` as it stands.
Tree TreeOf(MemoryHostFiles& host) {
  Tree tree;
  AddTree(host, std::string(kRunFolder), tree);
  return tree;
}

// Puts the folders, regular files and hard links of `tree` into the run folder of `host`.
void Load(MemoryHostFiles& host, const Tree& tree) {
  const std::string folder = std::string(kRunFolder) + "/";
  for (const auto& [path, what] : tree) {
    if (what == "folder") host.AddFolder(folder + path);
    if (what.starts_with("file:")) host.AddFile(folder + path, what.substr(5));
    if (what.starts_with("link:")) host.AddLink(folder + path, what.substr(5));
  }
  for (const auto& [path, what] : tree) {
    if (what.starts_with("hard link:")) host.AddHardLink(folder + path, folder + what.substr(10));
  }
}

// The entries of `tree` whose paths start with `prefix`.
Tree Below(const Tree& tree, std::string_view prefix) {
  Tree part;
  for (const auto& [path, what] : tree) {
    if (path.starts_with(prefix)) part.emplace(path, what);
  }
  return part;
}

// The paths at which two trees differ, each with how: "" when they are the same.
std::string Differences(const Tree& run, const Tree& expected) {
  std::string differences;
  for (const auto& [path, what] : expected) {
    const auto found = run.find(path);
    if (found == run.end()) {
      differences += " missing " + path;
    } else if (found->second != what) {
      differences += " changed " + path;
    }
  }
  for (const auto& [path, what] : run) {
    if (!expected.contains(path)) differences += " added " + path;
  }
  return differences;
}

constexpr const char* kWorkFiles[] = {"clist.$$$", "dirlist.$$$", "contents.$$$"};

// Everything but the work files, whose presence after a run depends on where it stopped.
Tree WithoutWorkFiles(Tree tree) {
  for (const char* work_file : kWorkFiles) tree.erase(work_file);
  return tree;
}

// What one run left and showed.
struct Outcome {
  int status = -1;
  bool escaped = false;  // an exception other than the program's own left RunListora
  std::string screen;
  Tree after;
  size_t open_handles = 0;
  uint64_t operations = 0;
  bool over_budget = false;
  uint64_t faults = 0;
  std::string first_fault;
  std::set<std::string> failed_names;
  std::set<std::string> refused_temporaries;  // of "listora.tmp", "listora1.tmp", "listora.cpy"
  std::vector<std::string> recorded;
};

// How a run goes: what it writes besides the pages, the search page and its data (--find),
// written while the pages are, and the feed (--feed), written after them; and whether the file
// system has unnamed files (O_TMPFILE) or the pages are written under temporary names.
struct Way {
  bool find = false;
  bool feed = false;
  bool unnamed_files = true;
};

Outcome RunFrom(const Tree& start, Links links, Way way, FaultClass fault, FaultSpan span,
                uint64_t first, uint64_t budget, bool record = false, bool busy = false) {
  MemoryHostFiles host{kRunFolder};
  if (!way.unnamed_files) host.RefuseUnnamedFiles();
  Load(host, start);
  if (busy) {
    host.HoldLockElsewhere(kRunFolder);
    host.HoldLockElsewhere(std::string(kRunFolder) + "/web");
  }
  FaultyHostFiles faulty(host, fault, span, first, budget);
  if (record) faulty.RecordOperations();
  Outcome outcome;
  {
    DosFileSystem fs(faulty);
    MemorySink sink;
    Console console(sink, false);
    Diagnostics diagnostics(fs);
    try {
      outcome.status = RunListora(
          fs, console, diagnostics,
          {.find_page = way.find, .feed = way.feed, .link_tree = links == Links::kUrlTree});
    } catch (...) {
      outcome.escaped = true;
    }
    outcome.screen = console.PlainText();
  }
  outcome.after = TreeOf(host);
  outcome.open_handles = host.OpenHandles();
  outcome.operations = faulty.operations();
  outcome.over_budget = faulty.over_budget();
  outcome.faults = faulty.faults();
  outcome.first_fault = faulty.first_fault();
  outcome.failed_names = faulty.failed_names();
  for (const char* name : {"listora.tmp", "listora1.tmp", "listora.cpy", "listora-link.tmp"}) {
    if (faulty.temporary_removal_refused(name)) outcome.refused_temporaries.insert(name);
  }
  outcome.recorded = faulty.recorded();
  return outcome;
}

constexpr uint64_t kNoBudget = UINT64_MAX / 4;

// Downloads of the sample board's index for the link tree: most where the index places them,
// one a folder and one missing (GLOSSARY.ZIP), so that some links are made and some are not.
void AddDownloads(Tree& tree) {
  for (const char* folder : {"board/FILES", "board/FILES/UTIL", "board/FILES/ADVENT",
                             "board/FILES/DOCS", "board/FILES/COMMS"}) {
    tree[folder] = "folder";
  }
  tree["board/FILES/UTIL/2COLUMN.ZIP"] = "file:two columns";
  tree["board/FILES/UTIL/qsorttxt.zip"] = "file:found in any letter case";
  tree["board/FILES/ADVENT/#9DUNGEN.ZIP"] = "file:a dungeon";
  tree
      ["board/FILES/ADVENT/SK\x8F"
       "NE.ZIP"] = "file:a code page 437 name";
  tree["board/FILES/DOCS/MODEMQA.TXT"] = "file:questions";
  tree["board/FILES/COMMS/XFERLOG.ZIP"] = "folder";
}

Tree StartTree(Links links, Start start, Way way) {
  Tree tree = SampleRunFolder();
  tree["listora.cfg"] = Configuration(links);
  if (links == Links::kUrlTree) AddDownloads(tree);
  if (start != Start::kRerun) return tree;
  tree = RunFrom(tree, links, way, FaultClass::kOther, FaultSpan::kNone, 0, kNoBudget).after;
  if (links == Links::kUrlTree) {
    // A link to replace, one and a folder to remove, and a temporary link a killed run left.
    tree["web/dovfiles/C/FILES/UTIL/2COLUMN.ZIP"] = "link:/run/board/FILES/UTIL/OLD.ZIP";
    tree["web/dovfiles/C/FILES/OLD"] = "folder";
    tree["web/dovfiles/C/FILES/OLD/GONE.ZIP"] = "link:/run/board/FILES/OLD/GONE.ZIP";
    tree["web/dovfiles/C/FILES/UTIL/listora-link.tmp"] = "link:/run/board/FILES/UTIL/TABFIX.ZIP";
  }
  tree["web/listora.tmp"] = "file:<html><body>half a pa";
  // The files the run writes in place, and the work files, as further names of PCBoard's files,
  // which must never change through them.
  tree["listora.x"] = "hard link:board/PCB/PCBOARD.DAT";
  tree["debug.htm"] = "hard link:board/PCB/SKIPDIRS.LST";
  tree["clist.$$$"] = "hard link:board/PCB/CNAMES.ADD";
  tree["dirlist.$$$"] = "hard link:board/PCB/CNAMES.@@@";
  tree["contents.$$$"] = "hard link:board/PCB/PUBLIC.LST";
  tree["web/derir99.htm"] = "file:an old page";
  return tree;
}

// Whether a run stopped by a failure of the class may report `number`. Not found is 53 where
// a file to read is missing (a message, no number) and 76 where a folder is; a host that says
// "missing" of a file it then finds standing when the file is made anew gives 75.
bool IsReportedNumber(FaultClass fault, int number, const std::string& first_fault) {
  switch (fault) {
    case FaultClass::kNotFound:
      return number == 76 || (number == 75 && (first_fault.starts_with("lstat ") ||
                                               first_fault.starts_with("unlink ") ||
                                               first_fault.starts_with("read link in ")));
    case FaultClass::kMissingFolder:
      return number == 76;
    case FaultClass::kPermission:
      return number == 70;
    case FaultClass::kDiskFull:
      return number == 61;
    case FaultClass::kTooManyFiles:
      return number == 67;
    case FaultClass::kShortWrite:
      return false;
    case FaultClass::kOther:
      return number == 75;
  }
  return false;
}

// The file whose failed opening shows each missing-file message, by the base name the sample
// board gives it.
const std::map<std::string, std::string, std::less<>>& MessageFiles() {
  static const std::map<std::string, std::string, std::less<>> files = {
      {"LISTORA Config file not found", "listora.cfg"},
      {"PCB.DAT file not found", "PCBOARD.DAT"},
      {"BBS INDEX file not found", "FILELOC.IDX"},
      {"CNAMES.@@@ file not found", "CNAMES.@@@"},
      {"CNAMES.ADD file not found", "CNAMES.ADD"},
      {"SKIP DIRECTORY file not found", "SKIPDIRS.LST"},
      {"do.lnk file not found", "PUBLIC.LST"},
  };
  return files;
}

// The screen of a stopped run: the three-line report with the class's error number, or, for
// a missing file, the message of a file whose operation failed, or the cleared screen.
void ExpectStoppedScreen(const Outcome& run, FaultClass fault) {
  if (run.screen.empty()) {
    EXPECT_EQ(fault, FaultClass::kNotFound) << "a cleared screen for another class";
    return;
  }
  const std::string_view screen = run.screen;
  if (screen.starts_with("Error :  ")) {
    const size_t first_end = screen.find('\n');
    const size_t second_end = screen.find('\n', first_end + 1);
    ASSERT_NE(second_end, std::string_view::npos) << run.screen;
    const std::string number(screen.substr(9, first_end - 9));
    EXPECT_TRUE(IsReportedNumber(fault, std::stoi(number), run.first_fault)) << run.screen;
    const std::string_view point = screen.substr(first_end + 1, second_end - first_end - 1);
    EXPECT_TRUE(point.starts_with("Error in Line Number : ") && point.size() > 23 &&
                point.find_first_not_of("0123456789", 23) == std::string_view::npos)
        << run.screen;
    EXPECT_EQ(screen.substr(second_end + 1),
              "Notify " + std::string(SupportAddress()) + " of this problem.\n");
    return;
  }
  ASSERT_TRUE(screen.ends_with('\n')) << run.screen;
  const auto message = MessageFiles().find(screen.substr(0, screen.size() - 1));
  ASSERT_NE(message, MessageFiles().end()) << "no report: " << run.screen;
  EXPECT_EQ(fault, FaultClass::kNotFound) << run.screen;
  EXPECT_TRUE(run.failed_names.contains(message->second)) << run.screen;
}

bool IsPage(std::string_view path) { return path.starts_with("web/DERIR"); }

// A file written under a temporary name (the pages', or the search data's while they are), or
// a link of the link tree made under its temporary name.
bool IsTemporary(std::string_view path) {
  return (path.starts_with("web/listora") && path.ends_with(".tmp")) ||
         (path.starts_with("web/dovfiles/") && path.find("/listora-link") != std::string::npos);
}

std::string BaseName(std::string_view path) {
  return std::string(path.substr(path.rfind('/') + 1));
}

// A stopped run leaves in HtmlDir only files that are complete: each as the clean run leaves
// it, or as it stood before the run.
void ExpectNothingCutShort(const Outcome& run, const Outcome& clean, const Tree& start) {
  for (const auto& [path, what] : Below(run.after, "web/")) {
    if (IsTemporary(path)) continue;  // their own rule
    const auto done = clean.after.find(path);
    const auto old = start.find(path);
    EXPECT_TRUE((done != clean.after.end() && done->second == what) ||
                (old != start.end() && old->second == what))
        << path << " is cut short or changed";
  }
}

// A finished run whose only fault was at the opening of a directory text lacks exactly one of
// the clean run's pages and leaves every other page as the clean run does.
void ExpectOnePageLess(const Outcome& run, const Outcome& clean) {
  std::vector<std::string> missing;
  for (const auto& [path, what] : clean.after) {
    if (!IsPage(path)) continue;
    const auto found = run.after.find(path);
    if (found == run.after.end()) {
      missing.push_back(path);
    } else {
      EXPECT_EQ(found->second, what) << path;
    }
  }
  EXPECT_EQ(missing.size(), 1u);
  for (const auto& [path, what] : run.after) {
    if (IsPage(path)) {
      EXPECT_TRUE(clean.after.contains(path)) << path;
    }
  }
}

// Whether a run may finish when the operation alone fails. The two policies that pass a
// failure over read only PCBoard's files and the directory list's lines; a file that was only
// read loses nothing when its close fails. And a host that says an entry or its folder is
// missing makes the run take it as missing: a file to append to is started anew, a file or an
// old page to remove is left, and a file to read that is not there by its name as written is
// looked for again, in any letter case.
bool MayFinish(const std::string& operation, FaultClass fault, Links links) {
  const bool board = operation.find(" board/") != std::string::npos ||
                     operation.ends_with(" board") ||
                     operation.find(" board ") != std::string::npos;
  const bool read_close =
      operation.starts_with("close ") && !operation.starts_with("close written");
  const bool taken_as_missing =
      (fault == FaultClass::kNotFound || fault == FaultClass::kMissingFolder) &&
      (operation.starts_with("stat ") || operation.starts_with("lstat ") ||
       operation.starts_with("list ") || operation.starts_with("unlink ") ||
       operation.starts_with("open for writing ") || operation.starts_with("open folder in ") ||
       operation.starts_with("remove folder in "));
  // The link tree's looks at a file it might link, and at the files the run writes but never
  // reads, which it must never link: one that cannot be looked at gets no link.
  const bool no_link = links == Links::kUrlTree &&
                       (operation.starts_with("identify ") || operation == "stat ./debug.htm" ||
                        operation == "stat ./listora.x");
  const bool looked_for_again =
      fault == FaultClass::kNotFound && operation.starts_with("open for reading ");
  // Out of descriptors, the link tree gives up the folders whose links wait and tries again.
  const bool tried_again =
      links == Links::kUrlTree && fault == FaultClass::kTooManyFiles &&
      (operation.starts_with("open folder in ") || operation.starts_with("list in "));
  // The current folder is looked up only to be shown while waiting.
  const bool shown_only = operation == "current folder .";
  return board || read_close || operation == "read ./dirlist.$$$" || taken_as_missing ||
         looked_for_again || tried_again || shown_only || no_link;
}

// Whether the rules pass over the operation alone failing, so that the run must finish: the
// look-up and opening of a directory text (the directory policy) and every operation on a
// conference's directory-list file (the conference policy).
bool MustFinish(const std::string& operation) {
  const bool text = operation.find(" board/PCB/FILES/") != std::string::npos &&
                    operation.ends_with(".TXT") &&
                    (operation.starts_with("stat ") || operation.starts_with("open for reading "));
  return text || operation.ends_with("/DIR.LST");
}

void ExpectFinished(const Outcome& run, const Outcome& clean, const Tree& start, Links links,
                    FaultClass fault, FaultSpan span) {
  EXPECT_EQ(run.screen.find("Error"), std::string::npos) << run.screen;
  EXPECT_EQ(run.screen.find("not found"), std::string::npos) << run.screen;
  EXPECT_TRUE(run.after.contains("web/dovora.htm"));
  EXPECT_TRUE(run.after.contains("debug.htm"));
  // A temporary file a killed run left stays only where the host said it was not there when
  // the old pages were removed: the pages are written unnamed and never meet it.
  const bool hides_entries = fault == FaultClass::kNotFound || fault == FaultClass::kMissingFolder;
  for (const auto& [path, what] : run.after) {
    if (!IsTemporary(path)) continue;
    const auto old = start.find(path);
    EXPECT_TRUE(hides_entries && old != start.end() && old->second == what) << path;
  }
  EXPECT_FALSE(run.after.contains("listora.cpy"));
  if (fault == FaultClass::kShortWrite) {
    EXPECT_EQ(Differences(run.after, clean.after), "") << "a run with short writes";
    return;
  }
  // Only a host that says a work file is not there when it is can leave it unremoved.
  if (fault != FaultClass::kNotFound && fault != FaultClass::kMissingFolder) {
    EXPECT_EQ(Differences(run.after, WithoutWorkFiles(run.after)), "") << "a finished run";
  }
  if (span != FaultSpan::kOnly) return;
  EXPECT_TRUE(MayFinish(run.first_fault, fault, links))
      << "a failure passed over where no policy passes it over\n"
      << run.screen;
  const std::string differences =
      Differences(WithoutWorkFiles(run.after), WithoutWorkFiles(clean.after));
  // Only the opening of a directory text is passed over; a failing close of one loses nothing.
  if (!differences.empty() && run.first_fault.find(" board/PCB/FILES") != std::string::npos) {
    ExpectOnePageLess(run, clean);
  }
}

// One test case of the sweep, named for ctest ("ftp_rerun_disk_full_only").
struct SweepCase {
  Links links;
  Way way;
  Start start;
  FaultClass fault;
  FaultSpan span;
  std::string name;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.name; }

// Both link modes, FTP with --find, URL with --feed, URL with --link-tree, and FTP with --find
// on a file system without unnamed files, every start, every class, one operation failing and
// all from it on.
std::vector<SweepCase> EverySweepCase() {
  static const char* const kFaultNames[] = {"not_found", "missing_folder", "permission",
                                            "disk_full", "too_many_files", "short_write",
                                            "other"};
  static const char* const kStartNames[] = {"fresh_", "rerun_", "busy_"};
  std::vector<SweepCase> cases;
  const struct {
    Links links;
    Way way;
    const char* name;
  } kinds[] = {{Links::kFtp, {}, "ftp_"},
               {Links::kUrl, {}, "url_"},
               {Links::kFtp, {.find = true}, "ftp_find_"},
               {Links::kUrl, {.feed = true}, "url_feed_"},
               {Links::kUrlTree, {}, "url_tree_"},
               {Links::kFtp, {.find = true, .unnamed_files = false}, "ftp_find_named_"}};
  for (const auto& kind : kinds) {
    for (const Start start : {Start::kFresh, Start::kRerun, Start::kBusy}) {
      for (int fault = 0; fault <= static_cast<int>(FaultClass::kOther); ++fault) {
        for (const FaultSpan span : {FaultSpan::kOnly, FaultSpan::kFromOn}) {
          cases.push_back({kind.links, kind.way, start, static_cast<FaultClass>(fault), span,
                           std::string(kind.name) + kStartNames[static_cast<int>(start)] +
                               kFaultNames[fault] +
                               (span == FaultSpan::kOnly ? "_only" : "_from_on")});
        }
      }
    }
  }
  return cases;
}

class FaultSweepTest : public testing::TestWithParam<SweepCase> {};

// For every operation N of a clean run, a run in which operation N fails (or every operation
// from N on) ends finished or stopped with its report: never a crash, a hang or an escaping
// exception, never a changed file of PCBoard's, a page cut short, a temporary page left over
// or a handle left open.
TEST_P(FaultSweepTest, EveryRunEndsAsTheRulesAllow) {
  const auto& [links, way, start_kind, fault, span, name] = GetParam();
  const Tree start = StartTree(links, start_kind, way);
  const bool busy = start_kind == Start::kBusy;
  const Outcome clean =
      RunFrom(start, links, way, fault, FaultSpan::kNone, 0, kNoBudget, true, busy);
  ASSERT_EQ(clean.status, kFinished) << clean.screen;
  ASSERT_EQ(clean.open_handles, 0u);
  ASSERT_EQ(clean.recorded.size(), clean.operations);
  const auto waits = std::count_if(clean.recorded.begin(), clean.recorded.end(),
                                   [](const std::string& op) { return op.starts_with("wait "); });
  ASSERT_EQ(waits, busy ? 2 : 0) << "the run folder's lock and web's";
  const uint64_t count = clean.operations;
  const uint64_t budget = 20 * count;
  for (uint64_t n = 1; n <= count; ++n) {
    const std::string& operation = clean.recorded[n - 1];
    SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(count) + ": " +
                 operation);
    const Outcome run = RunFrom(start, links, way, fault, span, n, budget, false, busy);
    ASSERT_FALSE(run.escaped) << "an exception left RunListora";
    ASSERT_FALSE(run.over_budget) << run.operations << " operations";
    EXPECT_EQ(run.open_handles, 0u);
    EXPECT_EQ(Differences(Below(run.after, "board"), Below(start, "board")), "")
        << "PCBoard's files";
    // A temporary file may stand only where its removal was refused or as a killed run left it.
    for (const auto& [path, what] : run.after) {
      if (!IsTemporary(path) || run.refused_temporaries.contains(BaseName(path))) continue;
      const auto old = start.find(path);
      EXPECT_TRUE(old != start.end() && old->second == what) << "a temporary page is left";
    }
    // A "listora.cpy" may stand only where its removal was refused.
    if (run.after.contains("listora.cpy")) {
      EXPECT_TRUE(run.refused_temporaries.contains("listora.cpy")) << "a copy is left";
    }
    if (span == FaultSpan::kOnly &&
        (fault != FaultClass::kShortWrite || operation.starts_with("write"))) {
      EXPECT_EQ(run.faults, 1u);
      EXPECT_EQ(run.first_fault, operation) << "the run went another way before the fault";
    }
    if (span == FaultSpan::kOnly && MustFinish(operation)) {
      EXPECT_EQ(run.status, kFinished) << "a failure that the rules pass over stopped the run";
    }
    if (run.status == kFinished) {
      ExpectFinished(run, clean, start, links, fault, span);
    } else {
      ASSERT_EQ(run.status, kStopped);
      EXPECT_NE(fault, FaultClass::kShortWrite) << "a short write stopped the run";
      ExpectStoppedScreen(run, fault);
      ExpectNothingCutShort(run, clean, start);
    }
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Sweep, FaultSweepTest, testing::ValuesIn(EverySweepCase()),
                         [](const testing::TestParamInfo<SweepCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace listora
