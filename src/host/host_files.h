#ifndef LISTORA_HOST_HOST_FILES_H_
#define LISTORA_HOST_HOST_FILES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace listora {

// What an entry of a folder is.
enum class HostEntryKind {
  kRegular,
  kFolder,
  kLink,   // only ever reported by Lstat
  kOther,  // a FIFO, a socket or a device
};

// The ways a file is opened for writing.
enum class HostWriteWay {
  kNew,        // created; EEXIST when any entry, a link to nothing included, has the name
  kTemporary,  // as kNew, and removed should a stop signal end the program before the file
               // is renamed or unlinked
  kAppend,     // an existing regular file, written at its end
  kOverwrite,  // an existing regular file, written by position without being shortened
};

using HostHandle = int;

// A folder held open for its lock, and which folder it is: two paths name the same folder
// when device and inode agree, whatever their text says.
struct HostFolder {
  HostHandle handle = -1;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// What a path names, a final link followed: its kind, and the device and inode that tell one
// file from another whatever path leads to it; with its size and its modification and change
// times (nanoseconds of the host's wall clock), which together tell one version of a file from
// another.
struct HostIdentity {
  HostEntryKind kind = HostEntryKind::kOther;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;

  bool operator==(const HostIdentity&) const = default;
};

// What taking a folder's lock does when another holds it.
// A symbolic link to make by its name in a folder held open, for a batch of them: the strings
// belong to the caller and stay while the batch is made.
struct LinkToMake {
  HostHandle folder;
  const std::string* name;
  const std::string* target;
};

enum class HostLockWay {
  kTry,   // fails at once with EWOULDBLOCK
  kWait,  // waits until the holder gives it up
};

// The outcome of a host operation: 0 or the errno of its failure, and what it gave.
template <typename T>
struct HostResult {
  int error = 0;
  T value{};
};

// The host's files on host paths, as the program uses them. Each call is exactly one host
// operation with errno-style results, so that the real disk, files held in memory and a
// wrapper that makes any chosen operation fail are interchangeable under the DOS layer.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // The kind of the entry at `path`, following a final link (Stat) or not (Lstat).
  virtual HostResult<HostEntryKind> Stat(const std::string& path) = 0;
  virtual HostResult<HostEntryKind> Lstat(const std::string& path) = 0;
  // The names in a folder, without "." and "..", in no particular order.
  virtual HostResult<std::vector<std::string>> ListFolder(const std::string& path) = 0;
  // The kind, device and inode of the entry at `path`, following a final link (stat).
  virtual HostResult<HostIdentity> Identify(const std::string& path) = 0;
  // The same of an open file.
  virtual HostResult<HostIdentity> IdentifyOpen(HostHandle file) = 0;
  // The host's wall clock in nanoseconds as it stamps the change times of files: a file changed
  // after this was read has a change time of at least this, on any file system, however coarse
  // the times it keeps.
  virtual int64_t ChangeClock() = 0;

  // Opens a regular file for reading, following links. A folder gives EISDIR and any other
  // entry that is no regular file ENXIO: nothing ever waits on a FIFO or reads a device.
  virtual HostResult<HostHandle> OpenForReading(const std::string& path) = 0;
  // Opens a file for writing. kAppend and kOverwrite never follow a link at the name (ELOOP)
  // and take regular files only (EISDIR for a folder, ENXIO for anything else).
  virtual HostResult<HostHandle> OpenForWriting(const std::string& path, HostWriteWay way) = 0;

  // Opens a new regular file in the folder `folder` for writing without giving it a name
  // (O_TMPFILE): nothing else sees it, and closed unnamed, or when the program ends however it
  // ends, it is gone. EOPNOTSUPP, EISDIR or EINVAL where the file system or the kernel has no
  // such files.
  virtual HostResult<HostHandle> OpenUnnamed(const std::string& folder) = 0;
  // Gives the open file `file` from OpenUnnamed the name `path` (linkat); EEXIST when any
  // entry, a link to nothing included, has the name. `way` is kNew, or kTemporary for a name
  // that a stop signal removes until it is renamed or unlinked.
  virtual int LinkUnnamed(HostHandle file, const std::string& path, HostWriteWay way) = 0;

  // Reads up to out.size() bytes at `offset`: fewer where the file ends, none past it.
  virtual HostResult<size_t> ReadAt(HostHandle file, uint64_t offset, std::span<char> out) = 0;
  virtual HostResult<uint64_t> Length(HostHandle file) = 0;
  // How many names the open file has in the file system: more than 1 for a hard-linked file.
  virtual HostResult<uint64_t> LinkCount(HostHandle file) = 0;
  // Writes the front of `bytes` where the file stands (its end for kAppend), perhaps fewer
  // bytes than given, as write(2) does.
  virtual HostResult<size_t> Write(HostHandle file, std::string_view bytes) = 0;
  virtual HostResult<size_t> WriteAt(HostHandle file, uint64_t offset, std::string_view bytes) = 0;
  // Gives the handle up whatever the outcome; a failure means written bytes may be lost.
  virtual int Close(HostHandle file) = 0;

  // Opens a folder, following links, only to hold its lock; ENOTDIR for anything else.
  virtual HostResult<HostFolder> OpenFolder(const std::string& path) = 0;
  // Takes the exclusive advisory lock of an open folder (flock), which the host drops when
  // the handle is closed or the process ends however it ends, so no stale lock can stay.
  // Another handle holding it, one of this process included, makes it fail or wait.
  virtual int LockFolder(HostHandle folder, HostLockWay way) = 0;
  // The current folder as an absolute path, for the operator's eyes.
  virtual HostResult<std::string> CurrentFolder() = 0;

  // Removes the entry itself: a link, never what it points to. A folder gives EISDIR.
  virtual int Unlink(const std::string& path) = 0;
  // Removes each of a batch of distinct entries as Unlink does, whatever becomes of the others,
  // and gives each one's outcome in the order of `paths`. This form removes them one by one;
  // a host may carry them out side by side (their order among themselves is not kept).
  virtual std::vector<int> UnlinkAll(std::span<const std::string> paths) {
    std::vector<int> errors;
    errors.reserve(paths.size());
    for (const std::string& path : paths) errors.push_back(Unlink(path));
    return errors;
  }
  // Moves the entry `from` to `to`, replacing what stands there (a link itself, never its
  // target).
  virtual int Rename(const std::string& from, const std::string& to) = 0;

  // The entries of a folder held open (by OpenFolder or OpenFolderIn), each by its name in
  // that folder, a single name without "/": nothing on the way is looked up by path, so what
  // these make or remove stays in that folder whatever is renamed or linked meanwhile.
  //
  // Opens the folder `name` of `folder`, never through a link: ENOTDIR (or ELOOP) for a link
  // and for any other entry that is no folder. The handle is given up by Close.
  virtual HostResult<HostHandle> OpenFolderIn(HostHandle folder, const std::string& name) = 0;
  virtual HostResult<std::vector<std::string>> ListFolderIn(HostHandle folder) = 0;
  virtual HostResult<HostEntryKind> LstatIn(HostHandle folder, const std::string& name) = 0;
  // The target of the symbolic link `name`; EINVAL for an entry that is no link.
  virtual HostResult<std::string> ReadLinkIn(HostHandle folder, const std::string& name) = 0;
  // Makes the symbolic link `name` to `target`; EEXIST when any entry has the name. Made
  // kTemporary, it is removed should a stop signal end the program before it is renamed or
  // unlinked (any other way is kNew).
  virtual int MakeLinkIn(HostHandle folder, const std::string& name, const std::string& target,
                         HostWriteWay way) = 0;
  // Makes each of a batch of links as MakeLinkIn does them kNew, whatever becomes of the
  // others, and gives each one's outcome in the order of `links`; no two have the same name in
  // the same folder. This form makes them one by one; a host may make them side by side.
  virtual std::vector<int> MakeLinks(std::span<const LinkToMake> links) {
    std::vector<int> errors;
    errors.reserve(links.size());
    for (const LinkToMake& link : links) {
      errors.push_back(MakeLinkIn(link.folder, *link.name, *link.target, HostWriteWay::kNew));
    }
    return errors;
  }
  virtual int MakeFolderIn(HostHandle folder, const std::string& name) = 0;
  // Removes the entry `name` itself, a link and never what it points to; EISDIR for a folder.
  virtual int UnlinkIn(HostHandle folder, const std::string& name) = 0;
  // Removes the folder `name`: ENOTEMPTY while it holds anything, ENOTDIR for no folder.
  virtual int RemoveFolderIn(HostHandle folder, const std::string& name) = 0;
  // Moves the entry `from` to `to` within the folder, replacing what stands there.
  virtual int RenameIn(HostHandle folder, const std::string& from, const std::string& to) = 0;
};

}  // namespace listora

#endif  // LISTORA_HOST_HOST_FILES_H_
