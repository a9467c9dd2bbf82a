#ifndef LISTORA_HOST_FILE_SYSTEM_H_
#define LISTORA_HOST_FILE_SYSTEM_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure_point.h"
#include "host/drive_map.h"
#include "host/host_files.h"
#include "host/link_tree.h"
#include "host/link_tree_plan.h"

namespace listora {

// An open file read by byte position. Opening never creates a file and takes no lock.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to out.size() bytes at `offset`; returns how many exist there (fewer at the end).
  virtual size_t ReadAt(uint64_t offset, std::span<char> out, FailurePoint point) = 0;
  // The length of the file now.
  virtual uint64_t Length(FailurePoint point) = 0;
  // Which version of which file this is (HostIdentity), or nothing where that cannot be told.
  virtual std::optional<HostIdentity> Identity() { return std::nullopt; }
};

// An open file written sequentially from where it was opened, or at a byte position.
class WritableFile {
 public:
  // A file dropped without Close() (a run being stopped) is closed quietly, keeping what
  // reached it, except that a kReplace file is removed: the named file never shows it.
  virtual ~WritableFile() = default;
  virtual void Write(std::string_view bytes, FailurePoint point) = 0;
  virtual void WriteAt(uint64_t offset, std::string_view bytes, FailurePoint point) = 0;
  // A failed close may have lost written bytes, so it is a failed write. A kReplace file is
  // put in place of the named file here, complete.
  virtual void Close(FailurePoint point) = 0;
};

// How a file is opened for writing. A file is always written as a regular file of its own:
// a link, FIFO or other entry that is no regular file standing at its name (or at a name that
// matches it in another letter case) is replaced, never written through.
enum class WriteMode {
  kCreate,     // created empty, an existing file replaced
  kAppend,     // created when missing, written at its end
  kOverwrite,  // created when missing, written from its first byte without shortening it
  kReplace,    // written with no name (or, where the file system has no unnamed files, under
               // a temporary name in its folder) and put in place of the named file by
               // Close(), so that no reader ever sees it cut short, nor a killed run leaves
               // any of it behind
};

// What taking the lock of a folder came to.
struct FolderLock {
  enum class Outcome {
    kLocked,         // held from now until the file system goes, at the end of the program
    kAlreadyLocked,  // the folder of a lock taken before, under another path
    kNoFolder,       // the folder cannot be found, so nothing can be written there either
    kUnavailable,    // the host gives no lock there (some network file systems)
  };
  Outcome outcome = Outcome::kLocked;
  std::string reason{};  // for kUnavailable: what the host said, with the host path
};

// The entries of a folder as listed, for removing some of them by name.
struct FolderListing {
  std::string folder;              // the DOS folder, as given
  std::string host_folder;         // where the file system found it
  std::vector<std::string> names;  // its entries' names, in no order
};

// What the link tree's link for a linked file points to, found by the run's own path rules.
struct LinkTarget {
  enum class Kind {
    kDownload,  // a regular file the run does not read: the tree links it
    kMissing,   // nothing, or an entry that is no regular file (a folder, a device)
    kRunsOwn,   // a file the run reads: its settings, PCBoard's files, its lists, work files
  };
  Kind kind = Kind::kMissing;
  std::string folder;  // a download's host folder, from the root
  std::string name;    // a download's name in it, in the letter case found there
  std::string shown;   // the host path as the operator is shown it, for a file not linked
};

// Called once before a lock that another run holds is waited for, with the folder's host
// path, so that the operator learns at once why nothing happens.
using LockWaitNotice = std::function<void(const std::string& host_folder)>;

// Every file operation of the program, on the board's DOS-style paths. Failures are raised as
// Failure with the error number of the host condition and the given failure point.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // From now on DOS drives stand for the folders of `map` (without a map every drive is "/").
  virtual void SetDriveMap(std::optional<DriveMap> map) = 0;
  virtual std::unique_ptr<ReadableFile> OpenForReading(std::string_view path,
                                                       FailurePoint point) = 0;
  virtual std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                                       FailurePoint point) = 0;
  // Removing a file that does not exist is no failure.
  virtual void RemoveIfExists(std::string_view path, FailurePoint point) = 0;
  // Which version of which file `path` names now, or nothing where that cannot be told (a
  // missing file, a look that fails). Never a failure.
  virtual std::optional<HostIdentity> IdentityOf(std::string_view path) {
    static_cast<void>(path);
    return std::nullopt;
  }
  // The clock of the files' change times (HostFiles::ChangeClock).
  virtual int64_t ChangeClock() { return 0; }
  // The entries of the DOS folder `folder`, for removing some of them (empty for the root, as
  // the pages' paths are `folder` + "\" + name); a missing folder has none.
  virtual FolderListing ListFolder(std::string_view folder, FailurePoint point) = 0;
  // Removes those of the entries `names` of a listed folder that are files: regular files, and
  // links to anything but a folder. Anything else is left, and so is a name gone since the
  // listing. They are removed together, each whatever becomes of the others; the first failure
  // in the order of `names` is raised once every removal is done.
  virtual void RemoveListedFiles(const FolderListing& listing, std::span<const std::string> names,
                                 FailurePoint point) = 0;
  // Take the exclusive lock of the current folder, or of the DOS folder `folder` (empty for
  // the root, as the pages' paths are `folder` + "\" + name), waiting for another holder to
  // give it up. The lock takes no file and goes with the program, however it ends.
  virtual FolderLock LockCurrentFolder(FailurePoint point, const LockWaitNotice& notice) = 0;
  virtual FolderLock LockFolder(std::string_view folder, FailurePoint point,
                                const LockWaitNotice& notice) = 0;
  // The host path that `path` stands for, for the operator's eyes only: the folders as far as
  // they are found and the rest as written; nothing when it cannot be mapped. Never a failure.
  virtual std::optional<std::string> HostPathOf(std::string_view path) = 0;

  // For the link tree (--link-tree), which never links a file the run reads, told from others
  // by device and inode. From now on every file opened for reading is kept as one the run
  // reads; a file that cannot be looked at so fails its opening.
  virtual void KeepFilesRead() = 0;
  // Keeps the file at `path` as one the run reads too, without opening it: a file the run
  // passes over or may write. One that cannot be found or looked at is none.
  virtual void NoteFileRead(std::string_view path) = 0;
  // What the link tree's link for the file `name` of the DOS folder `directory` (a path
  // record's text, joined to the name by plain concatenation) points to, into `target`, whose
  // strings are reused from one file to the next. Never a failure: a file that cannot be found
  // or looked at is missing.
  virtual void FindLinkTarget(std::string_view directory, std::string_view name,
                              LinkTarget& target) = 0;
  // Brings the link tree, the folder kLinkTreeName in the folder `html_dir`, in line with
  // `plan` (UpdateLinkTree of link_tree.h).
  virtual LinkTreeReport UpdateLinkTree(std::string_view html_dir, const LinkTreePlan& plan) = 0;
};

}  // namespace listora

#endif  // LISTORA_HOST_FILE_SYSTEM_H_
