/*
 * Runs the same host operations on the real disk and on files held in memory, and demands the same
 * answer from both, so that code tried on memory alone meets the errno values Linux gives. Most
 * tests are tables of cases: an operation takes a HostFiles, turns what it got into a short text,
 * and Expect compares that text with the expected one for both hosts on a newly built pair of
 * trees. A snapshot of both trees afterwards catches side effects that the text does not show. The
 * helpers put errors, kinds, bytes and names into words, so one string can hold several results.
 * Hard-link counts, refused unnamed files and the disk's change clock need a set-up of their own
 * and are tested outside the tables.
 */
#include "host/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "host/memory_host_files.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using listora_test::WorkingFolder;

// Success is "0", so a chain of outcomes such as "0 EEXIST 0" can be read in order. Names are used
// instead of numbers because they go straight into the expected texts of the tables.
std::string ErrnoName(int error) {
  switch (error) {
    case 0:
      return "0";
    case ENOENT:
      return "ENOENT";
    case ENOTDIR:
      return "ENOTDIR";
    case EISDIR:
      return "EISDIR";
    case ENXIO:
      return "ENXIO";
    case ELOOP:
      return "ELOOP";
    case EEXIST:
      return "EEXIST";
    case ENAMETOOLONG:
      return "ENAMETOOLONG";
    case EBADF:
      return "EBADF";
    case ENOTEMPTY:
      return "ENOTEMPTY";
    case EINVAL:
      return "EINVAL";
    case EWOULDBLOCK:
      return "EWOULDBLOCK";
    default:
      // An errno without a name here still shows its number in a failed comparison, as in "errno
      // 13". A case that expects a further error needs its name added above.
      return "errno " + std::to_string(error);
  }
}

std::string KindName(HostEntryKind kind) {
  switch (kind) {
    case HostEntryKind::kRegular:
      return "regular";
    case HostEntryKind::kFolder:
      return "folder";
    case HostEntryKind::kLink:
      return "link";
    case HostEntryKind::kOther:
      return "other";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler that
  // warns about unhandled enumerators can point here when a kind is added.
  return "?";
}

// The error is looked at first because a failed result still carries a value: a value-initialized
// HostEntryKind is kRegular, so a missing entry would otherwise read as "regular".
std::string Outcome(const HostResult<HostEntryKind>& entry) {
  return entry.error != 0 ? ErrnoName(entry.error) : KindName(entry.value);
}

// The whole of an open file, or the error of reading it.
std::string ReadAll(HostFiles& host, HostHandle file) {
  const HostResult<uint64_t> length = host.Length(file);
  if (length.error != 0) return ErrnoName(length.error);
  // The buffer takes the length reported just before, and one ReadAt from offset 0 is expected to
  // fill it. No loop follows, which is enough for the few bytes these tests keep in a file.
  std::string bytes(length.value, '\0');
  const HostResult<size_t> read = host.ReadAt(file, 0, bytes);
  if (read.error != 0) return ErrnoName(read.error);
  // Cuts off the part of the buffer that the read did not fill, so a short read shows as missing
  // bytes and not as trailing zeros.
  bytes.resize(read.value);
  return bytes;
}

// Opening a file for reading: its bytes, or the error.
std::string Read(HostFiles& host, const std::string& path) {
  const HostResult<HostHandle> file = host.OpenForReading(path);
  if (file.error != 0) return ErrnoName(file.error);
  const std::string bytes = ReadAll(host, file.value);
  host.Close(file.value);
  // The prefix tells a file that was opened from one that was not: "ENOENT" alone is a failed
  // opening, while an error after "read " came from the open handle.
  return "read " + bytes;
}

// Opens `path` the given way and writes "de" at its position (or at 4 for kOverwrite).
std::string WriteDe(HostFiles& host, const std::string& path, HostWriteWay way) {
  const HostResult<HostHandle> file = host.OpenForWriting(path, way);
  if (file.error != 0) return ErrnoName(file.error);
  // For the three-byte file "abc", offset 4 lies one byte past the end. The result is six bytes,
  // "abc", a zero byte and "de", so this also checks that both hosts fill the gap alike.
  const HostResult<size_t> written = way == HostWriteWay::kOverwrite
                                         ? host.WriteAt(file.value, 4, "de")
                                         : host.Write(file.value, "de");
  const int closed = host.Close(file.value);
  // The three parts are the error of the write, the number of bytes it took and the error of the
  // close: "0 2 0" is a complete success. A bare errno name means the file was never opened, so
  // nothing was written.
  return ErrnoName(written.error) + " " + std::to_string(written.value) + " " + ErrnoName(closed);
}

std::string Names(HostFiles& host, const std::string& path) {
  HostResult<std::vector<std::string>> names = host.ListFolder(path);
  if (names.error != 0) return ErrnoName(names.error);
  // ListFolder promises no order, so the names are sorted by byte value before they can be
  // compared with a fixed text.
  std::sort(names.value.begin(), names.value.end());
  std::string joined;
  // A space follows each name, the last one included, so expected lists end in a space and an
  // empty folder gives an empty string.
  for (const std::string& name : names.value) joined += name + " ";
  return joined;
}

// What stands at each name of the tree, files with their bytes, seen through `host`.
std::string Snapshot(HostFiles& host) {
  std::string snapshot;
  // The names are fixed: the entries of the starting tree, and d/new and d/sub/inner, which do not
  // exist at first but which cases may create. An entry made under another name is not compared,
  // so a case that makes one has to report on it in its outcome or have the name added here.
  for (const char* path :
       {"d/f", "d/l", "d/n", "d/lf", "d/p", "d/loop", "d/sub", "d/sub/g", "d/new", "d/sub/inner"}) {
    // Lstat keeps links visible as links, so one replaced by a regular file shows up as a
    // difference. A name where nothing stands gives "ENOENT" and is compared like the rest.
    const HostResult<HostEntryKind> entry = host.Lstat(path);
    snapshot += std::string(path) + ": " + Outcome(entry);
    // Bytes are read for regular files only. A link appears as "link" without its target, so cases
    // that care about the target read it themselves.
    if (entry.error == 0 && entry.value == HostEntryKind::kRegular) {
      snapshot += " " + Read(host, path);
    }
    snapshot += "\n";
  }
  return snapshot;
}

// One row of a table. The operation knows its host only as a HostFiles, so the same function runs
// on the disk and in memory; `what` serves the failure message alone.
struct Case {
  std::string what;
  std::function<std::string(HostFiles&)> operation;
  std::string outcome;
};

// The same tree on the disk and in memory: a folder d with a file, links to the file, to
// nothing, to d itself and to themselves, a FIFO and a subfolder.
struct Trees {
  // The cases use relative paths such as "d/f", which the disk resolves from the process's current
  // folder, hence the working folder set to the temporary one.
  Trees() : inside(disk.path()) {
    disk.Put("d/f", "abc");
    disk.Put("d/sub/g", "g");
    // A link's target is resolved from the folder the link stands in: "f" means d/f, and "." means
    // d itself, so d/lf/lf/f leads back to d/f.
    symlink("f", disk.HostPath("d/l").c_str());
    symlink("nothing", disk.HostPath("d/n").c_str());
    symlink(".", disk.HostPath("d/lf").c_str());
    symlink("loop", disk.HostPath("d/loop").c_str());
    mkfifo(disk.HostPath("d/p").c_str(), 0666);

    // The same entries again for the memory host. Both halves have to change together, as the
    // outcomes and the snapshots are compared across them.
    memory.AddFile("d/f", "abc");
    memory.AddFile("d/sub/g", "g");
    memory.AddLink("d/l", "f");
    memory.AddLink("d/n", "nothing");
    memory.AddLink("d/lf", ".");
    memory.AddLink("d/loop", "loop");
    memory.AddFifo("d/p");
  }

  // The order of the members matters: `inside` is built from the path of `disk`, so `disk` has to
  // be declared before it, and is then also destroyed after it.
  TempFolder disk;
  WorkingFolder inside;
  PosixHostFiles posix;
  MemoryHostFiles memory{"/work"};
};

// Runs the operation on a fresh tree on the disk and in memory, and expects the same outcome
// from both and the same tree afterwards.
void Expect(const Case& c) {
  SCOPED_TRACE(c.what);
  // New trees for each case, so that one case's removals and renames cannot change what the next
  // one finds, and the rows of a table can be reordered freely.
  Trees trees;
  EXPECT_EQ(c.operation(trees.posix), c.outcome) << "on the disk";
  EXPECT_EQ(c.operation(trees.memory), c.outcome) << "in memory";
  // The two trees are compared with each other and not with a written-out expectation. A change
  // that an outcome leaves unsaid, such as which entry a rename replaced, still has to be the same
  // on both.
  EXPECT_EQ(Snapshot(trees.memory), Snapshot(trees.posix));
}

TEST(HostFilesTest, LooksUpEntriesAsLinuxDoes) {
  // Linux file systems commonly limit a single name to 255 bytes, so 256 is the shortest name that
  // is refused. The folder d exists, so the error can come from the name alone.
  const std::string too_long = "d/" + std::string(256, 'a');
  // Several rows come in pairs that differ only in whether the final link is followed: d/n is
  // "link" to Lstat but ENOENT to Stat, since its target does not exist.
  const Case cases[] = {
      {"stat follows a link", [](HostFiles& h) { return Outcome(h.Stat("d/l")); }, "regular"},
      {"lstat does not", [](HostFiles& h) { return Outcome(h.Lstat("d/l")); }, "link"},
      {"stat of a link to nothing", [](HostFiles& h) { return Outcome(h.Stat("d/n")); }, "ENOENT"},
      {"lstat of a link to nothing", [](HostFiles& h) { return Outcome(h.Lstat("d/n")); }, "link"},
      {"link to a folder", [](HostFiles& h) { return Outcome(h.Stat("d/lf")); }, "folder"},
      {"FIFO", [](HostFiles& h) { return Outcome(h.Stat("d/p")); }, "other"},
      {"link to itself", [](HostFiles& h) { return Outcome(h.Stat("d/loop")); }, "ELOOP"},
      {"file as folder", [](HostFiles& h) { return Outcome(h.Stat("d/f/x")); }, "ENOTDIR"},
      {"missing folder", [](HostFiles& h) { return Outcome(h.Stat("d/no/x")); }, "ENOENT"},
      {"through a folder link", [](HostFiles& h) { return Outcome(h.Stat("d/lf/lf/f")); },
       "regular"},
      {"file with a final slash", [](HostFiles& h) { return Outcome(h.Stat("d/f/")); }, "ENOTDIR"},
      {"dot and dot-dot", [](HostFiles& h) { return Outcome(h.Stat("./d/sub/../f")); }, "regular"},
      {"name too long", [&](HostFiles& h) { return Outcome(h.Stat(too_long)); }, "ENAMETOOLONG"},
      {"list a folder link", [](HostFiles& h) { return Names(h, "d/lf"); }, "f l lf loop n p sub "},
      {"list a file", [](HostFiles& h) { return Names(h, "d/f"); }, "ENOTDIR"},
      {"list a missing folder", [](HostFiles& h) { return Names(h, "d/no"); }, "ENOENT"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(HostFilesTest, OpensRegularFilesOnly) {
  // The error tells at which step an opening stopped. Appending to d/n gives ELOOP and not ENOENT,
  // and overwriting d/lf gives ELOOP and not EISDIR, because the link itself is refused before its
  // target matters. The FIFO rows also guard against waiting: a plain blocking open of a FIFO
  // would hang the test until another process opened its other end.
  const Case cases[] = {
      {"read through a link", [](HostFiles& h) { return Read(h, "d/l"); }, "read abc"},
      {"read a link to nothing", [](HostFiles& h) { return Read(h, "d/n"); }, "ENOENT"},
      {"read a folder", [](HostFiles& h) { return Read(h, "d/lf"); }, "EISDIR"},
      {"read a FIFO", [](HostFiles& h) { return Read(h, "d/p"); }, "ENXIO"},
      {"read a link to itself", [](HostFiles& h) { return Read(h, "d/loop"); }, "ELOOP"},
      {"new file", [](HostFiles& h) { return WriteDe(h, "d/new", HostWriteWay::kNew); }, "0 2 0"},
      {"new over a file", [](HostFiles& h) { return WriteDe(h, "d/f", HostWriteWay::kNew); },
       "EEXIST"},
      {"new over a link to nothing",
       [](HostFiles& h) { return WriteDe(h, "d/n", HostWriteWay::kNew); }, "EEXIST"},
      {"temporary over a link",
       [](HostFiles& h) { return WriteDe(h, "d/l", HostWriteWay::kTemporary); }, "EEXIST"},
      {"new in a missing folder",
       [](HostFiles& h) { return WriteDe(h, "d/no/new", HostWriteWay::kNew); }, "ENOENT"},
      {"new under a file", [](HostFiles& h) { return WriteDe(h, "d/f/new", HostWriteWay::kNew); },
       "ENOTDIR"},
      {"append", [](HostFiles& h) { return WriteDe(h, "d/f", HostWriteWay::kAppend); }, "0 2 0"},
      {"append through a link",
       [](HostFiles& h) { return WriteDe(h, "d/l", HostWriteWay::kAppend); }, "ELOOP"},
      {"append to a link to nothing",
       [](HostFiles& h) { return WriteDe(h, "d/n", HostWriteWay::kAppend); }, "ELOOP"},
      {"append to a FIFO", [](HostFiles& h) { return WriteDe(h, "d/p", HostWriteWay::kAppend); },
       "ENXIO"},
      {"append to a folder",
       [](HostFiles& h) { return WriteDe(h, "d/sub", HostWriteWay::kAppend); }, "EISDIR"},
      {"append to a missing file",
       [](HostFiles& h) { return WriteDe(h, "d/new", HostWriteWay::kAppend); }, "ENOENT"},
      {"overwrite past the end",
       [](HostFiles& h) { return WriteDe(h, "d/f", HostWriteWay::kOverwrite); }, "0 2 0"},
      {"overwrite through a link to a folder",
       [](HostFiles& h) { return WriteDe(h, "d/lf", HostWriteWay::kOverwrite); }, "ELOOP"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(HostFilesTest, HandlesServeTheirOwnUseOnly) {
  const Case cases[] = {
      {"write to a file open for reading",
       [](HostFiles& h) {
         const HostHandle file = h.OpenForReading("d/f").value;
         // The error is kept before the handle is closed, so the close cannot affect what is
         // reported.
         const int error = h.Write(file, "x").error;
         h.Close(file);
         return ErrnoName(error);
       },
       "EBADF"},
      {"read a file open for writing",
       [](HostFiles& h) {
         const HostHandle file = h.OpenForWriting("d/new", HostWriteWay::kNew).value;
         char byte;
         const int error = h.ReadAt(file, 0, std::span<char>(&byte, 1)).error;
         h.Close(file);
         return ErrnoName(error);
       },
       "EBADF"},
      {"close twice",
       [](HostFiles& h) {
         const HostHandle file = h.OpenForReading("d/f").value;
         h.Close(file);
         // Nothing may be opened between the two closes: POSIX hands out the lowest free
         // descriptor, so the second close would then hit the newly opened file and succeed.
         return ErrnoName(h.Close(file));
       },
       "EBADF"},
      {"read an unlinked file still open",
       [](HostFiles& h) {
         const HostHandle file = h.OpenForReading("d/f").value;
         // Unlinking takes away the name, while the open handle keeps the bytes readable until it
         // is closed. The snapshots afterwards have to agree that d/f is gone.
         h.Unlink("d/f");
         const std::string bytes = ReadAll(h, file);
         h.Close(file);
         return bytes;
       },
       "abc"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(HostFilesTest, UnlinksAndRenamesEntriesNotWhatTheyPointTo) {
  // An outcome of "0" does not say whether a link or its target was changed; the snapshots bring
  // that out. After renaming d/sub/g over d/l, d/l is a regular file holding "g" and d/f still
  // holds "abc". The folder rows differ by direction: a file over a folder gives EISDIR, a folder
  // over a file ENOTDIR.
  const Case cases[] = {
      {"unlink a link", [](HostFiles& h) { return ErrnoName(h.Unlink("d/l")); }, "0"},
      {"unlink a link to a folder", [](HostFiles& h) { return ErrnoName(h.Unlink("d/lf")); }, "0"},
      {"unlink a FIFO", [](HostFiles& h) { return ErrnoName(h.Unlink("d/p")); }, "0"},
      {"unlink a folder", [](HostFiles& h) { return ErrnoName(h.Unlink("d/sub")); }, "EISDIR"},
      {"unlink a missing file", [](HostFiles& h) { return ErrnoName(h.Unlink("d/new")); },
       "ENOENT"},
      {"rename over a link", [](HostFiles& h) { return ErrnoName(h.Rename("d/sub/g", "d/l")); },
       "0"},
      {"rename over a link to a folder",
       [](HostFiles& h) { return ErrnoName(h.Rename("d/sub/g", "d/lf")); }, "0"},
      {"rename over a FIFO", [](HostFiles& h) { return ErrnoName(h.Rename("d/sub/g", "d/p")); },
       "0"},
      {"rename over a folder", [](HostFiles& h) { return ErrnoName(h.Rename("d/f", "d/sub")); },
       "EISDIR"},
      {"rename a folder over a file",
       [](HostFiles& h) { return ErrnoName(h.Rename("d/sub", "d/f")); }, "ENOTDIR"},
      {"rename a folder into itself",
       [](HostFiles& h) { return ErrnoName(h.Rename("d/sub", "d/sub/inner")); }, "EINVAL"},
      {"rename a missing file", [](HostFiles& h) { return ErrnoName(h.Rename("d/no", "d/new")); },
       "ENOENT"},
      {"rename into a missing folder",
       [](HostFiles& h) { return ErrnoName(h.Rename("d/f", "d/no/f")); }, "ENOENT"},
      {"rename onto itself", [](HostFiles& h) { return ErrnoName(h.Rename("d/f", "d/f")); }, "0"},
  };
  for (const Case& c : cases) Expect(c);
}

// Writes "de" to a new unnamed file in `folder`, links it to `path` unless that is empty and
// closes it: the outcomes of the write, the link and the close, then the names of d.
std::string WriteUnnamed(HostFiles& host, const std::string& folder, const std::string& path) {
  const HostResult<HostHandle> file = host.OpenUnnamed(folder);
  if (file.error != 0) return ErrnoName(file.error);
  const HostResult<size_t> written = host.Write(file.value, "de");
  // With an empty path no link is tried and 0 stands in for its outcome, so a file closed unnamed
  // also reads "0 0 0". The link has to come before the close, which would otherwise discard the
  // file.
  const int linked = path.empty() ? 0 : host.LinkUnnamed(file.value, path, HostWriteWay::kNew);
  const int closed = host.Close(file.value);
  // The folder is listed after the close, so the text shows what stayed behind and not what
  // existed while the handle was open.
  return ErrnoName(written.error) + " " + ErrnoName(linked) + " " + ErrnoName(closed) + ": " +
         Names(host, "d");
}

// An unnamed file is seen nowhere until it is linked to a name, which it takes only where no
// entry stands, and closed unnamed it is gone.
TEST(HostFilesTest, NamesAnUnnamedFileWhereNothingStands) {
  {
    // The cases can hold on the disk only where its file system supports unnamed files, so this is
    // tried first. The block of its own ends the probe's folder and host before the cases set up
    // theirs.
    TempFolder probe;
    PosixHostFiles posix;
    const HostResult<HostHandle> unnamed = posix.OpenUnnamed(probe.path());
    if (unnamed.error != 0) {
      // GTEST_SKIP returns from the test here, so none of the cases below run, the ones in memory
      // included.
      GTEST_SKIP() << "the temporary folder's file system has no unnamed files: "
                   << ErrnoName(unnamed.error);
    }
    posix.Close(unnamed.value);
  }
  // What d lists when no name was added. Rows whose link fails expect exactly this, which shows
  // that the refused file left nothing behind.
  const std::string all = "f l lf loop n p sub ";
  // Two rows look alike but fail at different steps: "into a missing folder" opens and writes the
  // file in d and fails at the link, giving "0 ENOENT 0", while "in a missing folder" cannot open
  // it at all and gives a bare "ENOENT".
  const Case cases[] = {
      {"linked", [](HostFiles& h) { return WriteUnnamed(h, "d", "d/new"); },
       "0 0 0: f l lf loop n new p sub "},
      {"closed unnamed", [](HostFiles& h) { return WriteUnnamed(h, "d", ""); }, "0 0 0: " + all},
      {"through a folder link", [](HostFiles& h) { return WriteUnnamed(h, "d/lf", "d/lf/new"); },
       "0 0 0: f l lf loop n new p sub "},
      {"over a file", [](HostFiles& h) { return WriteUnnamed(h, "d", "d/f"); },
       "0 EEXIST 0: " + all},
      {"over a link to nothing", [](HostFiles& h) { return WriteUnnamed(h, "d", "d/n"); },
       "0 EEXIST 0: " + all},
      {"over a folder", [](HostFiles& h) { return WriteUnnamed(h, "d", "d/sub"); },
       "0 EEXIST 0: " + all},
      {"into a missing folder", [](HostFiles& h) { return WriteUnnamed(h, "d", "d/no/new"); },
       "0 ENOENT 0: " + all},
      {"in a missing folder", [](HostFiles& h) { return WriteUnnamed(h, "d/no", "d/new"); },
       "ENOENT"},
      {"in a file", [](HostFiles& h) { return WriteUnnamed(h, "d/f", "d/new"); }, "ENOTDIR"},
      {"linked twice",
       [](HostFiles& h) {
         const HostHandle file = h.OpenUnnamed("d").value;
         h.Write(file, "de");
         const int first = h.LinkUnnamed(file, "d/new", HostWriteWay::kNew);
         // The file already has a name by now and takes a second one in another folder. Snapshot
         // does not look at d/sub/new, so the bytes are read back through it here.
         const int second = h.LinkUnnamed(file, "d/sub/new", HostWriteWay::kNew);
         h.Close(file);
         return ErrnoName(first) + " " + ErrnoName(second) + " " + Read(h, "d/sub/new");
       },
       "0 0 read de"},
  };
  for (const Case& c : cases) Expect(c);
}

// A file system without unnamed files refuses them as Linux does where O_TMPFILE is not
// supported; the rest goes on.
TEST(HostFilesTest, MemoryCanRefuseUnnamedFiles) {
  // Memory alone is tested, as a disk refuses or not depending on its file system.
  MemoryHostFiles memory("/work");
  memory.AddFolder("d");
  memory.RefuseUnnamedFiles();
  EXPECT_EQ(memory.OpenUnnamed("d").error, EOPNOTSUPP);
  // A missing folder is reported as such even while unnamed files are refused, so a caller can
  // tell the two conditions apart.
  EXPECT_EQ(memory.OpenUnnamed("d/no").error, ENOENT);
  // An ordinary named file can still be created, which is what a caller has to fall back on.
  EXPECT_EQ(WriteDe(memory, "d/new", HostWriteWay::kNew), "0 2 0");
}

// The disk's files keep their times cut down, to whole seconds on ext4 with small inodes, HFS+
// or sshfs and to two seconds on FAT: a change made after the change clock was read is stamped
// no earlier than it all the same, so a list changed then is never taken for the one read.
TEST(HostFilesTest, TheDisksChangeClockHoldsHoweverCoarseTheTimesKept) {
  TempFolder disk;
  disk.Put("f", "a");
  PosixHostFiles host;
  // Has to be read before the file is changed: the promise covers changes made after the reading.
  const int64_t clock = host.ChangeClock();
  const HostResult<HostHandle> file =
      host.OpenForWriting(disk.HostPath("f"), HostWriteWay::kAppend);
  host.Write(file.value, "b");
  host.Close(file.value);
  const int64_t changed = host.Identify(disk.HostPath("f")).value.changed;
  // The division cuts the time down to a whole multiple of `kept`. A change at 7,300,000,000 ns
  // becomes 7,000,000,000 when kept to one second and 6,000,000,000 when kept to two, and the
  // clock read just before it may be no later than either. A clock that returned the exact current
  // time would fail here.
  for (const int64_t kept : {int64_t{1'000'000'000}, int64_t{2'000'000'000}}) {
    EXPECT_GE(changed / kept * kept, clock) << "times kept to " << kept << " ns";
  }
}

// A hard link is one more name of the same file, whichever name or symbolic link opened it.
TEST(HostFilesTest, CountsTheNamesOfAnOpenFile) {
  Trees trees;
  // Asserted, because the counts below mean nothing if the disk did not get its second name.
  ASSERT_EQ(link(trees.disk.HostPath("d/f").c_str(), trees.disk.HostPath("d/h").c_str()), 0);
  trees.memory.AddHardLink("d/h", "d/f");
  const auto names = [](HostFiles& host, const std::string& path) {
    const HostResult<HostHandle> file = host.OpenForReading(path);
    if (file.error != 0) return ErrnoName(file.error);
    const HostResult<uint64_t> count = host.LinkCount(file.value);
    host.Close(file.value);
    return count.error != 0 ? ErrnoName(count.error) : std::to_string(count.value);
  };
  for (HostFiles* host : std::vector<HostFiles*>{&trees.posix, &trees.memory}) {
    // Three counts are joined into one text, so "222" is 2 for each path. The symbolic link d/l
    // leads to the same file but does not count as one of its names.
    EXPECT_EQ(names(*host, "d/f") + names(*host, "d/h") + names(*host, "d/l"), "222");
    EXPECT_EQ(names(*host, "d/sub/g"), "1");
    // Also takes the extra name away again, which has to bring the count of d/f back to 1.
    EXPECT_EQ(host->Unlink("d/h"), 0);
    EXPECT_EQ(names(*host, "d/f"), "1");
  }
  EXPECT_EQ(Snapshot(trees.memory), Snapshot(trees.posix));
}

// Opens each path as a folder and tries its lock, one after the other, keeping every handle
// open: "0" for a lock taken, the error otherwise, and "same" where a folder is the one the
// first path opened.
std::string LockEach(HostFiles& h, const std::vector<std::string>& paths) {
  std::string outcome;
  // Holds every folder opened so far until the end, because closing a handle would drop its lock
  // and the next path could then take it.
  std::vector<HostFolder> open;
  for (const std::string& path : paths) {
    const HostResult<HostFolder> folder = h.OpenFolder(path);
    if (folder.error != 0) {
      outcome += ErrnoName(folder.error) + " ";
      continue;
    }
    // Compared with the first folder opened, not the one before, and ahead of adding this one, so
    // the first is never compared with itself. Device and inode decide, as "d" and "./d/sub/.."
    // share no text that would show they are the same.
    const bool same = !open.empty() && open.front().device == folder.value.device &&
                      open.front().inode == folder.value.inode;
    open.push_back(folder.value);
    // Uses kTry since the holder may be an earlier handle of this same loop: waiting for it would
    // never end.
    outcome += (same ? "same " : "") +
               ErrnoName(h.LockFolder(folder.value.handle, HostLockWay::kTry)) + " ";
  }
  for (const HostFolder& folder : open) h.Close(folder.handle);
  return outcome;
}

TEST(HostFilesTest, LocksAFolderOncePerHandleWhateverItsPath) {
  // The lock belongs to the handle and not to the process or the path, which is why a second
  // handle on d is refused even within one process.
  const Case cases[] = {
      {"a folder", [](HostFiles& h) { return LockEach(h, {"d"}); }, "0 "},
      {"the same folder twice",
       [](HostFiles& h) {
         return LockEach(h, {"d", "d"});
       },
       "0 same EWOULDBLOCK "},
      {"the same folder by another path",
       [](HostFiles& h) {
         return LockEach(h, {"d", "d/lf", "./d/sub/.."});
       },
       "0 same EWOULDBLOCK same EWOULDBLOCK "},
      {"two folders",
       [](HostFiles& h) {
         return LockEach(h, {"d", "d/sub"});
       },
       "0 0 "},
      {"no folder",
       [](HostFiles& h) {
         return LockEach(h, {"d/f", "d/n", "d/no", "d/p"});
       },
       "ENOTDIR ENOENT ENOENT ENOTDIR "},
      {"one handle twice",
       [](HostFiles& h) {
         const HostFolder folder = h.OpenFolder("d").value;
         const int first = h.LockFolder(folder.handle, HostLockWay::kTry);
         // The handle already holds the lock, so asking again succeeds at once. With kWait a host
         // that took the handle for its own rival would hang here and not return an error.
         const int second = h.LockFolder(folder.handle, HostLockWay::kWait);
         h.Close(folder.handle);
         return ErrnoName(first) + " " + ErrnoName(second);
       },
       "0 0"},
      {"again once closed",
       [](HostFiles& h) {
         const HostFolder first = h.OpenFolder("d").value;
         h.LockFolder(first.handle, HostLockWay::kTry);
         // Closing is the only release used; that LockEach can then take the lock proves that it
         // went with the handle.
         h.Close(first.handle);
         return LockEach(h, {"d"});
       },
       "0 "},
      {"a folder handle is no file",
       [](HostFiles& h) {
         const HostFolder folder = h.OpenFolder("d").value;
         char byte;
         // Reading recognizes the handle as a folder (EISDIR), whereas writing fails because the
         // handle is not open for writing (EBADF).
         const int read = h.ReadAt(folder.handle, 0, std::span<char>(&byte, 1)).error;
         const int written = h.Write(folder.handle, "x").error;
         h.Close(folder.handle);
         return ErrnoName(read) + " " + ErrnoName(written);
       },
       "EISDIR EBADF"},
  };
  for (const Case& c : cases) Expect(c);
}

// The operation run with the folder d held open.
std::function<std::string(HostFiles&)> InD(
    std::function<std::string(HostFiles&, HostHandle)> operation) {
  // Fits an operation that needs an open folder into the form Case expects. The handle belongs to
  // this wrapper: the operation may use it but must not close it, and if d cannot be opened the
  // operation does not run and the errno is the outcome.
  return [operation = std::move(operation)](HostFiles& host) {
    const HostResult<HostFolder> d = host.OpenFolder("d");
    if (d.error != 0) return ErrnoName(d.error);
    const std::string outcome = operation(host, d.value.handle);
    host.Close(d.value.handle);
    return outcome;
  };
}

std::string Target(HostFiles& h, HostHandle folder, const std::string& name) {
  const HostResult<std::string> target = h.ReadLinkIn(folder, name);
  // The arrow keeps a target apart from an error name, so "-> nothing" is a link whose target is
  // the text "nothing", whether or not that exists.
  return target.error != 0 ? ErrnoName(target.error) : "-> " + target.value;
}

// Gives the same text as Names, but for a handle, so lists made by path and by open folder can be
// compared directly.
std::string NamesIn(HostFiles& h, HostHandle folder) {
  HostResult<std::vector<std::string>> names = h.ListFolderIn(folder);
  if (names.error != 0) return ErrnoName(names.error);
  std::sort(names.value.begin(), names.value.end());
  std::string joined;
  for (const std::string& name : names.value) joined += name + " ";
  return joined;
}

// The link tree's operations on the entries of a folder held open: none follows a link at the
// name it is given.
TEST(HostFilesTest, WorksOnTheEntriesOfAFolderHeldOpen) {
  using F = HostFiles&;
  using H = HostHandle;
  // Where one call depends on the effect of another, its result is first stored in a variable. C++
  // does not fix the order in which the operands of a chain of + are evaluated, so calls written
  // into one expression might run in another order than they are read.
  const Case cases[] = {
      {"list", InD([](F h, H d) { return NamesIn(h, d); }), "f l lf loop n p sub "},
      {"open a folder in it", InD([](F h, H d) {
         // This second handle is the case's own and is closed here; InD closes only d.
         const HostResult<HostHandle> sub = h.OpenFolderIn(d, "sub");
         if (sub.error != 0) return ErrnoName(sub.error);
         const std::string names = NamesIn(h, sub.value);
         h.Close(sub.value);
         return names;
       }),
       "g "},
      {"open a link to a folder",
       InD([](F h, H d) { return ErrnoName(h.OpenFolderIn(d, "lf").error); }), "ENOTDIR"},
      {"open a file as a folder",
       InD([](F h, H d) { return ErrnoName(h.OpenFolderIn(d, "f").error); }), "ENOTDIR"},
      {"open a missing folder",
       InD([](F h, H d) { return ErrnoName(h.OpenFolderIn(d, "no").error); }), "ENOENT"},
      {"lstat", InD([](F h, H d) {
         return Outcome(h.LstatIn(d, "l")) + " " + Outcome(h.LstatIn(d, "n")) + " " +
                Outcome(h.LstatIn(d, "lf")) + " " + Outcome(h.LstatIn(d, "sub")) + " " +
                Outcome(h.LstatIn(d, "p")) + " " + Outcome(h.LstatIn(d, "no"));
       }),
       "link link link folder other ENOENT"},
      {"read links", InD([](F h, H d) {
         return Target(h, d, "l") + " " + Target(h, d, "n") + " " + Target(h, d, "f") + " " +
                Target(h, d, "no");
       }),
       "-> f -> nothing EINVAL ENOENT"},
      {"make a link", InD([](F h, H d) {
         const std::string made = ErrnoName(h.MakeLinkIn(d, "new", "sub/g", HostWriteWay::kNew));
         const std::string target = Target(h, d, "new");
         // Reading by path follows the new link, and its target "sub/g" is resolved from d, where
         // the link stands, giving the bytes of d/sub/g.
         return made + " " + target + " " + Read(h, "d/new");
       }),
       "0 -> sub/g read g"},
      {"make a link where any entry stands", InD([](F h, H d) {
         // The target "x" does not exist and need not: the name is refused because an entry stands
         // there, be it a file, a dangling link or a folder.
         return ErrnoName(h.MakeLinkIn(d, "f", "x", HostWriteWay::kNew)) + " " +
                ErrnoName(h.MakeLinkIn(d, "n", "x", HostWriteWay::kTemporary)) + " " +
                ErrnoName(h.MakeLinkIn(d, "sub", "x", HostWriteWay::kNew));
       }),
       "EEXIST EEXIST EEXIST"},
      {"make folders", InD([](F h, H d) {
         const std::string made = ErrnoName(h.MakeFolderIn(d, "new"));
         return made + " " + Outcome(h.LstatIn(d, "new")) + " " +
                ErrnoName(h.MakeFolderIn(d, "l")) + " " + ErrnoName(h.MakeFolderIn(d, "sub"));
       }),
       "0 folder EEXIST EEXIST"},
      {"unlink", InD([](F h, H d) {
         // Both removals are finished before d/sub/g is looked up, which shows that the refused
         // removal of "sub" left its contents alone.
         const std::string link = ErrnoName(h.UnlinkIn(d, "lf"));
         const std::string folder = ErrnoName(h.UnlinkIn(d, "sub"));
         return link + " " + folder + " " + ErrnoName(h.UnlinkIn(d, "no")) + " " +
                Outcome(h.Stat("d/sub/g"));
       }),
       "0 EISDIR ENOENT regular"},
      {"remove folders", InD([](F h, H d) {
         const std::string full = ErrnoName(h.RemoveFolderIn(d, "sub"));
         const std::string file = ErrnoName(h.RemoveFolderIn(d, "f"));
         // The link leads to a folder, yet ENOTDIR is expected, as the entry itself is a link and
         // is not followed.
         const std::string link = ErrnoName(h.RemoveFolderIn(d, "lf"));
         h.MakeFolderIn(d, "new");
         return full + " " + file + " " + link + " " + ErrnoName(h.RemoveFolderIn(d, "new"));
       }),
       "ENOTEMPTY ENOTDIR ENOTDIR 0"},
      {"rename a new link over an old one", InD([](F h, H d) {
         // Puts a link in place by way of another name: made as "new", then moved over "l".
         // Afterwards "l" has the new target and "new" no longer exists.
         h.MakeLinkIn(d, "new", "sub/g", HostWriteWay::kTemporary);
         const std::string renamed = ErrnoName(h.RenameIn(d, "new", "l"));
         return renamed + " " + Target(h, d, "l") + " " + Outcome(h.LstatIn(d, "new"));
       }),
       "0 -> sub/g ENOENT"},
      {"identify",
       [](F h) {
         // Device and inode agree for d/f and d/l because Identify follows the final link; that is
         // also why the kind of d/l reads "regular".
         const HostResult<HostIdentity> file = h.Identify("d/f");
         const HostResult<HostIdentity> link = h.Identify("d/l");
         const HostResult<HostIdentity> other = h.Identify("d/sub/g");
         return KindName(link.value.kind) + " " +
                (file.value.device == link.value.device && file.value.inode == link.value.inode
                     ? "same"
                     : "other") +
                " " + (file.value.inode == other.value.inode ? "same" : "other") + " " +
                KindName(h.Identify("d/lf").value.kind) + " " + ErrnoName(h.Identify("d/n").error);
       },
       "regular same other folder ENOENT"},
      {"a file's version changes with it, stamped no earlier than the change clock",
       [](F h) {
         const HostResult<HostIdentity> before = h.Identify("d/f");
         // Taken between the first look and the write, so the change has to be stamped at or after
         // it.
         const int64_t clock = h.ChangeClock();
         const HostResult<HostHandle> file = h.OpenForWriting("d/f", HostWriteWay::kAppend);
         h.Write(file.value, "more");
         // Looked up through the handle after the write and before the close. It must equal what
         // the path d/l gives later, so the close may not alter the size or times.
         const HostResult<HostIdentity> open = h.IdentifyOpen(file.value);
         h.Close(file.value);
         const HostResult<HostIdentity> after = h.Identify("d/l");
         // The append takes d/f from 3 to 7 bytes, hence the final 4. As the size differs, the two
         // identities differ even if both times fall on the same tick of a coarse clock.
         return std::string(before.value == open.value ? "same" : "changed") + " " +
                (open.value.changed >= clock ? "after" : "before") + " " +
                (after.value == open.value ? "same" : "other") + " " +
                std::to_string(open.value.size - before.value.size);
       },
       "changed after same 4"},
  };
  for (const Case& c : cases) Expect(c);
}

}  // namespace
}  // namespace listora
