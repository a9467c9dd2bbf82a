/*
 * Runs UpdateLinkTree on prepared folders and compares its report and the tree it leaves, both
 * turned into text. The table tests hand their rows to Expect, which plays each one on the real
 * disk and in memory, with the host's root shown as "@" so that one expected text serves both. The
 * other tests drive the update themselves where they need inode times, a low limit of open files,
 * an injected fault or a closed handle. Plans are settled before they are used, and the tests open
 * and close the web folder around the update.
 */
#include "host/link_tree.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "host/faulty_host_files_for_test.h"
#include "host/memory_host_files.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using test_files::FaultClass;
using test_files::FaultSpan;
using test_files::FaultyHostFiles;

// The tree's entries below `path`, each by its path from `top`: "name/" for a folder,
// "name -> target" for a link (the root of the host's test folder shown as "@"), "name: bytes"
// for a file.
void AddEntries(HostFiles& host, const std::string& root, const std::string& path,
                const std::string& shown, std::vector<std::string>& entries) {
  // Sorted by bytes, because the expected lists are compared in order and a host may list a folder
  // in any order.
  HostResult<std::vector<std::string>> names = host.ListFolder(path);
  std::sort(names.value.begin(), names.value.end());
  const HostFolder folder = host.OpenFolder(path).value;
  for (const std::string& name : names.value) {
    const std::string entry = path + "/" + name;
    // Lstat looks at the entry itself, so a link to a folder is shown as a link and not walked
    // into.
    switch (host.Lstat(entry).value) {
      case HostEntryKind::kFolder:
        entries.push_back(shown + name + "/");
        // The handle of this folder stays open during the descent, so as many are open as the tree
        // is deep.
        AddEntries(host, root, entry, shown + name + "/", entries);
        break;
      case HostEntryKind::kLink: {
        std::string target = host.ReadLinkIn(folder.handle, name).value;
        // In memory the root is empty, so every target gets the "@", even one outside the test
        // folder. A link expected to survive must therefore point below the root, or the two hosts
        // would show it differently.
        if (target.starts_with(root)) target = "@" + target.substr(root.size());
        entries.push_back(shown + name + " -> " + target);
        break;
      }
      case HostEntryKind::kRegular: {
        const HostHandle file = host.OpenForReading(entry).value;
        // The string gets the file's length first, as the read fills the room it is given.
        std::string bytes(host.Length(file).value, '\0');
        host.ReadAt(file, 0, bytes);
        host.Close(file);
        entries.push_back(shown + name + ": " + bytes);
        break;
      }
      case HostEntryKind::kOther:
        entries.push_back(shown + name + ": other");
        break;
    }
  }
  host.Close(folder.handle);
}

// The same start on the disk and in memory: a web folder, and the host folder of the files
// the plans link.
class Hosts {
 public:
  // The folder "elsewhere" is where the tests' misleading links point. It starts empty and must
  // stay so, which Expect checks.
  Hosts() {
    for (HostFiles* host : {static_cast<HostFiles*>(&posix_), static_cast<HostFiles*>(&memory_)}) {
      const std::string root = RootOf(*host);
      MakeFolders(*host, root + "/web");
      MakeFolders(*host, root + "/elsewhere");
    }
  }

  // The host is recognised by its address. The memory host's paths start right at "/web", the
  // disk's below the temporary folder.
  std::string RootOf(HostFiles& host) const { return &host == &memory_ ? "" : disk_.path(); }
  std::vector<HostFiles*> Both() { return {&posix_, &memory_}; }
  const MemoryHostFiles& memory() const { return memory_; }

  // Takes an absolute path and walks it from "/" one name at a time, as folders are made by name
  // in an open folder. For "/web/C" it takes "web" from 1 to 4, then "C" from 5 to 6, and stops at
  // 7.
  static void MakeFolders(HostFiles& host, const std::string& path) {
    HostFolder top = host.OpenFolder("/").value;
    size_t start = 1;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string name = path.substr(start, end - start);
      // The result is not looked at: a folder that already stands cannot be made again, and the
      // open that follows finds it either way.
      host.MakeFolderIn(top.handle, name);
      const HostResult<HostHandle> next = host.OpenFolderIn(top.handle, name);
      // Closed only once the folder below is open, so no more than two handles are held at a time.
      host.Close(top.handle);
      top.handle = next.value;
      start = end + 1;
    }
    host.Close(top.handle);
  }

 private:
  TempFolder disk_;
  PosixHostFiles posix_;
  MemoryHostFiles memory_{"/work"};
};

// A plan of links by tree path and target below the host's test folder.
LinkTreePlan Plan(const std::string& root,
                  const std::vector<std::pair<std::string, std::string>>& links) {
  LinkTreePlan plan;
  uint32_t source = 0;
  for (const auto& [path, target] : links) {
    // The target must start with "/", as it is put straight after the root and then cut at its
    // last slash into folder and name.
    const std::string host_target = root + target;
    const size_t slash = host_target.rfind('/');
    // The source is the link's position in the list. What Add and Settle return is dropped, so a
    // row with an unfit or clashing path would just lack that link.
    plan.Add(path, host_target.substr(0, slash), host_target.substr(slash + 1), source++);
  }
  // The update walks the plan by folder, which works only on a settled one.
  plan.Settle();
  return plan;
}

// Each path brings its own leading space, so an empty list adds nothing: "foreign in the way"
// means that both lists are empty.
std::string Summary(const LinkTreeReport& report, const std::string& root) {
  const auto shown = [&](const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
      list += " " + (path.starts_with(root) ? "@" + path.substr(root.size()) : path);
    }
    return list;
  };
  return "made " + std::to_string(report.made) + " replaced " + std::to_string(report.replaced) +
         " kept " + std::to_string(report.kept) + " removed " + std::to_string(report.removed) +
         " foreign" + shown(report.foreign) + " in the way" + shown(report.in_the_way);
}

// One row of a table: what stands before the run, the links wanted, and the report and tree
// expected after it. With no `before`, the web folder starts empty.
struct TreeCase {
  std::string what;
  // Puts what stands before the run into the host's test folder, its root given.
  std::function<void(HostFiles&, const std::string&)> before;
  std::vector<std::pair<std::string, std::string>> links;
  std::string summary;
  // In the order AddEntries gives: names by bytes, and the entries of a folder right after the
  // folder itself.
  std::vector<std::string> after;  // below web/
};

// Makes the link `name` in the folder `folder` (made as needed) below the test folder.
void Link(HostFiles& host, const std::string& root, const std::string& folder,
          const std::string& name, const std::string& target) {
  // Folders that already stand are left alone, so several links can be put into one folder by
  // repeated calls.
  Hosts::MakeFolders(host, root + "/" + folder);
  const HostFolder open = host.OpenFolder(root + "/" + folder).value;
  host.MakeLinkIn(open.handle, name, target, HostWriteWay::kNew);
  host.Close(open.handle);
}

void File(HostFiles& host, const std::string& root, const std::string& path,
          std::string_view bytes) {
  // The path needs at least one slash, as the part before the last one is made as folders.
  const size_t slash = path.rfind('/');
  Hosts::MakeFolders(host, root + "/" + path.substr(0, slash));
  const HostHandle file = host.OpenForWriting(root + "/" + path, HostWriteWay::kNew).value;
  host.Write(file, bytes);
  host.Close(file);
}

// Plays one row on both hosts. The plan is built anew for each, because its targets contain that
// host's root.
void Expect(const TreeCase& c) {
  SCOPED_TRACE(c.what);
  // New hosts for each row, so that nothing of an earlier row is left in the web folder.
  Hosts hosts;
  for (HostFiles* host : hosts.Both()) {
    const std::string root = hosts.RootOf(*host);
    SCOPED_TRACE(root.empty() ? "in memory" : "on the disk");
    if (c.before) c.before(*host, root);
    const HostFolder web = host->OpenFolder(root + "/web").value;
    const LinkTreeReport report =
        UpdateLinkTree(*host, web.handle, root + "/web", Plan(root, c.links), "W:\\dovfiles");
    host->Close(web.handle);
    EXPECT_EQ(Summary(report, root), c.summary);
    std::vector<std::string> entries;
    AddEntries(*host, root, root + "/web", "", entries);
    EXPECT_EQ(entries, c.after);
    // The listing above does not follow links, so entries made through one would go unseen there;
    // they would turn up in this folder.
    EXPECT_TRUE(host->ListFolder(root + "/elsewhere").value.empty()) << "written through a link";
  }
}

// Given out of name order on purpose of the walk: Settle puts "#1.ARJ" before "A.ZIP". That link's
// name and its target differ in case, so mixing up the two would show. The board files are not
// made on either host, so these links dangle.
const std::vector<std::pair<std::string, std::string>> kTwoFolders = {
    {"C/FILES/A.ZIP", "/board/A.ZIP"},
    {"C/FILES/#1.ARJ", "/board/#1.arj"},
    {"C/X/B.ZIP", "/board/X/B.ZIP"},
};

const std::vector<std::string> kTwoFoldersTree = {
    "dovfiles/",
    "dovfiles/C/",
    "dovfiles/C/FILES/",
    "dovfiles/C/FILES/#1.ARJ -> @/board/#1.arj",
    "dovfiles/C/FILES/A.ZIP -> @/board/A.ZIP",
    "dovfiles/C/X/",
    "dovfiles/C/X/B.ZIP -> @/board/X/B.ZIP",
};

// Builds by hand the tree that a run over kTwoFolders leaves. The targets carry the root, as the
// plan's do, since a link is kept only if it already points to the same place.
void TwoFoldersTree(HostFiles& host, const std::string& root) {
  Link(host, root, "web/dovfiles/C/FILES", "A.ZIP", root + "/board/A.ZIP");
  Link(host, root, "web/dovfiles/C/FILES", "#1.ARJ", root + "/board/#1.arj");
  Link(host, root, "web/dovfiles/C/X", "B.ZIP", root + "/board/X/B.ZIP");
}

TEST(LinkTreeTest, MakesKeepsAndReplacesLinks) {
  const TreeCase cases[] = {
      {"a first run makes the tree", nullptr, kTwoFolders,
       "made 3 replaced 0 kept 0 removed 0 foreign in the way", kTwoFoldersTree},
      {"a run over the same tree keeps every link", TwoFoldersTree, kTwoFolders,
       "made 0 replaced 0 kept 3 removed 0 foreign in the way", kTwoFoldersTree},
      {"a link that points elsewhere is replaced",
       [](HostFiles& host, const std::string& root) {
         // Only A.ZIP gets a new target in this row, so one link is replaced and two are kept,
         // while the text file is merely reported.
         TwoFoldersTree(host, root);
         File(host, root, "web/dovfiles/C/FILES/Z.TXT", "mine");
       },
       {{"C/FILES/A.ZIP", "/board/new/A.ZIP"},
        {"C/FILES/#1.ARJ", "/board/#1.arj"},
        {"C/X/B.ZIP", "/board/X/B.ZIP"}},
       "made 0 replaced 1 kept 2 removed 0 foreign @/web/dovfiles/C/FILES/Z.TXT in the way",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/FILES/",
        "dovfiles/C/FILES/#1.ARJ -> @/board/#1.arj", "dovfiles/C/FILES/A.ZIP -> @/board/new/A.ZIP",
        "dovfiles/C/FILES/Z.TXT: mine", "dovfiles/C/X/", "dovfiles/C/X/B.ZIP -> @/board/X/B.ZIP"}},
      {"links and folders of earlier runs go, files someone put there stay",
       [](HostFiles& host, const std::string& root) {
         // The eight removals are five links (#1.ARJ, B.ZIP, both GONE.ZIP and the temporary one)
         // and three folders (C/X, C/OLD/DEEPER and C/OLD).
         TwoFoldersTree(host, root);
         Link(host, root, "web/dovfiles/C/OLD/DEEPER", "GONE.ZIP", "/nowhere");
         Link(host, root, "web/dovfiles/D/KEPT", "GONE.ZIP", "/nowhere");
         // This file keeps KEPT from becoming empty, and so D as well; neither counts as removed.
         File(host, root, "web/dovfiles/D/KEPT/README", "a note");
         // A link under the temporary name, as an interrupted run can leave it, goes like any
         // other link the plan does not want.
         Link(host, root, "web/dovfiles", "listora-link.tmp", "/left/by/a/killed/run");
       },
       {{"C/FILES/A.ZIP", "/board/A.ZIP"}},
       "made 0 replaced 0 kept 1 removed 8 foreign @/web/dovfiles/D/KEPT/README in the way",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/FILES/", "dovfiles/C/FILES/A.ZIP -> @/board/A.ZIP",
        "dovfiles/D/", "dovfiles/D/KEPT/", "dovfiles/D/KEPT/README: a note"}},
      {"the temporary name of a changed link is one that no entry has",
       [](HostFiles& host, const std::string& root) {
         Link(host, root, "web/dovfiles/C", "A.ZIP", "/old");
         // The first temporary name is taken by a file and the next one is wanted by the plan, so
         // replacing A.ZIP has to avoid both.
         File(host, root, "web/dovfiles/C/listora-link.tmp", "someone's");
       },
       {{"C/A.ZIP", "/board/A.ZIP"}, {"C/listora-link1.tmp", "/board/l1"}},
       "made 1 replaced 1 kept 0 removed 0 foreign @/web/dovfiles/C/listora-link.tmp in the way",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/A.ZIP -> @/board/A.ZIP",
        "dovfiles/C/listora-link.tmp: someone's", "dovfiles/C/listora-link1.tmp -> @/board/l1"}},
      {"an empty plan empties the tree",
       TwoFoldersTree,
       {},
       "made 0 replaced 0 kept 0 removed 6 foreign in the way",
       {"dovfiles/"}},
  };
  // In the last row the six removals are three links and the folders FILES, X and C; the tree's
  // own folder stays.
  for (const TreeCase& c : cases) Expect(c);
}

// Nothing is made through a link nor in place of someone's file: what stands in the way is
// left as it is and named.
TEST(LinkTreeTest, MakesNothingThroughALinkOrOverAFile) {
  const TreeCase cases[] = {
      {"the tree's folder is a link to a folder",
       [](HostFiles& host, const std::string& root) {
         // The link leads to a real, empty folder, so an update that followed it would meet no
         // error and only the check of that folder would tell.
         Link(host, root, "web", "dovfiles", root + "/elsewhere");
       },
       kTwoFolders,
       "made 0 replaced 0 kept 0 removed 0 foreign in the way "
       "@/web/dovfiles (a symbolic link, not a folder)",
       {"dovfiles -> @/elsewhere"}},
      {"the tree's folder is a file",
       [](HostFiles& host, const std::string& root) { File(host, root, "web/dovfiles", "x"); },
       kTwoFolders,
       "made 0 replaced 0 kept 0 removed 0 foreign in the way "
       "@/web/dovfiles (a file, not a folder)",
       {"dovfiles: x"}},
      {"a folder of the tree is a link",
       [](HostFiles& host, const std::string& root) {
         // Only what lies below C is given up: the link in D is still made.
         Link(host, root, "web/dovfiles", "C", root + "/elsewhere");
       },
       {{"C/FILES/A.ZIP", "/board/A.ZIP"}, {"D/B.ZIP", "/board/B.ZIP"}},
       "made 1 replaced 0 kept 0 removed 0 foreign in the way "
       "@/web/dovfiles/C (a symbolic link, not a folder)",
       {"dovfiles/", "dovfiles/C -> @/elsewhere", "dovfiles/D/",
        "dovfiles/D/B.ZIP -> @/board/B.ZIP"}},
      {"someone's file stands where a link goes",
       [](HostFiles& host, const std::string& root) {
         // A file at a link's place is listed as in the way and not as foreign as well.
         File(host, root, "web/dovfiles/C/A.ZIP", "not the download");
       },
       {{"C/A.ZIP", "/board/A.ZIP"}},
       "made 0 replaced 0 kept 0 removed 0 foreign in the way "
       "@/web/dovfiles/C/A.ZIP (a file that is not the run's, where a link goes)",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/A.ZIP: not the download"}},
      {"a folder of earlier runs where a link goes now",
       [](HostFiles& host, const std::string& root) {
         // Here a folder bears the link's name. Its old link and then the folder itself are
         // removed, which makes two, and the new link takes the freed place.
         Link(host, root, "web/dovfiles/C/A.ZIP", "OLD.ZIP", "/old");
       },
       {{"C/A.ZIP", "/board/A.ZIP"}},
       "made 1 replaced 0 kept 0 removed 2 foreign in the way",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/A.ZIP -> @/board/A.ZIP"}},
      {"a folder with someone's file where a link goes now",
       [](HostFiles& host, const std::string& root) {
         // The note keeps the folder from being emptied, so both lists get an entry: the note is
         // foreign, and the folder around it is in the way.
         File(host, root, "web/dovfiles/C/A.ZIP/NOTE", "n");
       },
       {{"C/A.ZIP", "/board/A.ZIP"}},
       "made 0 replaced 0 kept 0 removed 0 foreign @/web/dovfiles/C/A.ZIP/NOTE in the way "
       "@/web/dovfiles/C/A.ZIP (a folder of entries that are not the run's, where a link goes)",
       {"dovfiles/", "dovfiles/C/", "dovfiles/C/A.ZIP/", "dovfiles/C/A.ZIP/NOTE: n"}},
  };
  for (const TreeCase& c : cases) Expect(c);
}

// A run over an unchanged tree changes nothing in it: the same inodes and times.
TEST(LinkTreeTest, LeavesALinkThatPointsWhereItShouldUntouched) {
  // On the disk alone, as the test reads inode numbers and times with lstat.
  TempFolder disk;
  PosixHostFiles host;
  Hosts::MakeFolders(host, disk.path() + "/web");
  const LinkTreePlan plan = Plan(disk.path(), kTwoFolders);
  const auto update = [&] {
    const HostFolder web = host.OpenFolder(disk.path() + "/web").value;
    UpdateLinkTree(host, web.handle, disk.path() + "/web", plan, "W:\\dovfiles");
    host.Close(web.handle);
  };
  const auto state = [&] {
    std::string seen;
    // The two folders are watched along with the links: making, renaming or removing an entry
    // changes its folder's time, so even a temporary link that is gone again would show.
    for (const char* path : {"web/dovfiles", "web/dovfiles/C/FILES", "web/dovfiles/C/FILES/A.ZIP",
                             "web/dovfiles/C/X/B.ZIP"}) {
      struct stat info;
      // lstat reads the link itself; its target does not exist.
      lstat(disk.HostPath(path).c_str(), &info);
      seen += std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
              std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_nsec) +
              "\n";
    }
    return seen;
  };
  update();
  const std::string first = state();
  // File times advance in coarse steps. The pause makes sure that a change by the second run would
  // get a different time from the first.
  usleep(20000);
  update();
  EXPECT_EQ(state(), first);
}

// The links A.ZIP and B.ZIP in each of the folders C/F0 to C/F`folders - 1`.
std::vector<std::pair<std::string, std::string>> TwoLinksIn(int folders) {
  std::vector<std::pair<std::string, std::string>> links;
  for (int n = 0; n < folders; ++n) {
    const std::string folder = "C/F" + std::to_string(n) + "/";
    for (const char* name : {"A.ZIP", "B.ZIP"}) {
      // The target repeats the folder, so a link that ended up in the wrong folder is recognisable
      // by its text.
      links.push_back({folder + name, "/board/" + folder + name});
    }
  }
  return links;
}

// New links are made in batches over many folders held open: more folders and more links than
// a batch takes, so that every folder comes out whole and given up whatever batch it fell in.
TEST(LinkTreeTest, MakesEveryLinkOfManyFoldersAndGivesEveryFolderUp) {
  // 300 folders with two links each and one folder with 5000 make the 5600 links expected below.
  std::vector<std::pair<std::string, std::string>> links = TwoLinksIn(300);
  for (int n = 0; n < 5000; ++n) {
    const std::string name = "N" + std::to_string(n) + ".ZIP";
    links.push_back({"C/BIG/" + name, "/board/" + name});
  }
  Hosts hosts;
  for (HostFiles* host : hosts.Both()) {
    const std::string root = hosts.RootOf(*host);
    const LinkTreePlan plan = Plan(root, links);
    const HostFolder web = host->OpenFolder(root + "/web").value;
    const LinkTreeReport report = UpdateLinkTree(*host, web.handle, root + "/web", plan, "W:\\");
    host->Close(web.handle);
    EXPECT_EQ(Summary(report, root), "made 5600 replaced 0 kept 0 removed 0 foreign in the way");
    std::vector<std::string> entries;
    AddEntries(*host, root, root + "/web/dovfiles", "", entries);
    // The folder C, the 300 folders F0 to F299, the folder BIG and the links.
    EXPECT_EQ(entries.size(), 1 + 300 + 1 + 5600u);
    // Entry 0 is "C/" itself, and "BIG" sorts before every "F" name.
    EXPECT_EQ(entries[1], "C/BIG/");
    EXPECT_EQ(entries[2], "C/BIG/N0.ZIP -> @/board/N0.ZIP");
    // Names sort as text, so F99 comes after F299 and is the last folder.
    EXPECT_EQ(entries.back(), "C/F99/B.ZIP -> @/board/C/F99/B.ZIP");
  }
  // The memory host counts what is open: every folder was given up.
  EXPECT_EQ(hosts.memory().OpenHandles(), 0u);
}

// Folders whose links wait stay open: where the process may open few files, the links wait
// no longer than descriptors last, and every link is made all the same.
TEST(LinkTreeTest, FoldersWaitingForTheirLinksYieldToALowLimitOfOpenFiles) {
  TempFolder disk;
  PosixHostFiles host;
  Hosts::MakeFolders(host, disk.path() + "/web");
  std::vector<std::pair<std::string, std::string>> links;
  for (int n = 0; n < 300; ++n) {
    // One link in each of 300 folders: holding them all open would take far more descriptors than
    // the limit set below leaves.
    links.push_back({"C/F" + std::to_string(n) + "/A.ZIP", "/board/A.ZIP"});
  }
  const LinkTreePlan plan = Plan(disk.path(), links);
  const HostFolder web = host.OpenFolder(disk.path() + "/web").value;
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // Counts the process's open descriptors, including the one that reads this listing, which is
  // closed again afterwards.
  const auto open_now = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                      std::filesystem::directory_iterator());
  rlimit low = limit;
  // Leaves room for about 16 more descriptors than are open now.
  low.rlim_cur = static_cast<rlim_t>(open_now + 16);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::string outcome;
  // A failure is caught and kept as text, so that the limit is put back whatever happens and a
  // mismatch shows the reason.
  try {
    outcome = Summary(UpdateLinkTree(host, web.handle, disk.path() + "/web", plan, "W:\\"), "");
  } catch (const Failure& failure) {
    outcome = failure.reason();
  }
  // The limit holds for the whole process, so it is restored before anything is checked and before
  // other tests run.
  setrlimit(RLIMIT_NOFILE, &limit);
  host.Close(web.handle);
  EXPECT_EQ(outcome, "made 300 replaced 0 kept 0 removed 0 foreign in the way");
}

// A link of a batch that cannot be made stops the update with its own path, once the others
// of its batch are made, and leaves no folder open.
TEST(LinkTreeTest, ALinkThatCannotBeMadeStopsOnceItsBatchIsMade) {
  const std::vector<std::pair<std::string, std::string>> links = TwoLinksIn(200);
  const LinkTreePlan plan = Plan("", links);
  // Closes the web folder on success and on failure, so that the final count of open handles
  // speaks for the update alone.
  const auto update = [&](HostFiles& host) {
    const HostFolder web = host.OpenFolder("/web").value;
    try {
      UpdateLinkTree(host, web.handle, "/web", plan, "W:\\dovfiles");
    } catch (...) {
      host.Close(web.handle);
      throw;
    }
    host.Close(web.handle);
  };
  // The operation to fail is found by a first run that records them all; its number then aims the
  // fault in a second run.
  uint64_t failing = 0;
  {
    MemoryHostFiles memory{"/work"};
    Hosts::MakeFolders(memory, "/web");
    FaultyHostFiles counting(memory, FaultClass::kDiskFull, FaultSpan::kOnly, 0, 1'000'000);
    counting.RecordOperations();
    update(counting);
    const std::vector<std::string>& done = counting.recorded();
    // Operations are numbered from 1, the list from 0. If the entry is not found, the result is
    // one more than the list's size, which the assertion below catches.
    failing = static_cast<uint64_t>(
        std::find(done.begin(), done.end(), "make link in /web/dovfiles/C/F7/A.ZIP") -
        done.begin() + 1);
    ASSERT_LE(failing, done.size());
  }
  // Starts again from an empty tree, so that the same operations come in the same order and the
  // number still means the same link.
  MemoryHostFiles memory{"/work"};
  Hosts::MakeFolders(memory, "/web");
  FaultyHostFiles faulty(memory, FaultClass::kDiskFull, FaultSpan::kOnly, failing, 1'000'000);
  try {
    update(faulty);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.point(), FailurePoint::kMakeLink);
    EXPECT_EQ(failure.reason(),
              "cannot make the link /web/dovfiles/C/F7/A.ZIP to /board/C/F7/A.ZIP: "
              "No space left on device");
  }
  EXPECT_EQ(memory.Lstat("/web/dovfiles/C/F7/A.ZIP").error, ENOENT);
  // These two links come after the failed one in the walk, one in the same folder and one in the
  // next: the rest of the batch was still made.
  EXPECT_EQ(memory.Lstat("/web/dovfiles/C/F7/B.ZIP").value, HostEntryKind::kLink);
  EXPECT_EQ(memory.Lstat("/web/dovfiles/C/F8/A.ZIP").value, HostEntryKind::kLink);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

TEST(LinkTreeTest, AFailingOperationStopsWithItsErrorNumberAndTheHostPath) {
  MemoryHostFiles host{"/work"};
  Hosts::MakeFolders(host, "/web");
  const HostFolder web = host.OpenFolder("/web").value;
  const LinkTreePlan plan = Plan("", kTwoFolders);
  // Closed before the update on purpose, so that its first step, opening the tree's folder,
  // already fails.
  host.Close(web.handle);
  try {
    // A handle that is not open: every operation in it fails.
    UpdateLinkTree(host, web.handle, "/web", plan, "W:\\dovfiles");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.point(), FailurePoint::kOpenLinkTreeFolder);
    // The failure carries both paths: the DOS path just as the caller gave it, and the host path
    // within the reason.
    EXPECT_EQ(failure.dos_path(), "W:\\dovfiles");
    EXPECT_EQ(failure.reason(), "cannot open the folder /web/dovfiles: Bad file descriptor");
  }
}

}  // namespace
}  // namespace listora
