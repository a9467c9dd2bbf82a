#ifndef LISTORA_HOST_MEMORY_HOST_FILES_H_
#define LISTORA_HOST_MEMORY_HOST_FILES_H_

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_files.h"

namespace listora {

// Host files held in memory: folders, regular files, symbolic links and FIFOs, failing with
// the errno Linux gives for each operation the program uses. It lets unit tests, fuzz targets
// and fault sweeps run the host layer and whole runs without touching a disk; the program
// itself never uses it.
class MemoryHostFiles : public HostFiles {
 public:
  // An empty root folder; relative paths start at `current_folder`, which is made.
  explicit MemoryHostFiles(std::string_view current_folder = "/");

  // Building a tree: missing folders on the way are made, an entry of the name is replaced.
  void AddFolder(std::string_view path);
  void AddFile(std::string_view path, std::string bytes);
  void AddLink(std::string_view path, std::string target);
  // A second name for the file at `existing` (a final link not followed), as link(2) makes;
  // a folder gets none.
  void AddHardLink(std::string_view path, std::string_view existing);
  void AddFifo(std::string_view path);

  // The kind of the entry at `path` (a final link not followed), or nothing when missing.
  std::optional<HostEntryKind> KindAt(std::string_view path) const;
  // The bytes of the regular file at `path`, links followed, or nothing.
  std::optional<std::string> BytesAt(std::string_view path) const;
  // The target of the symbolic link at `path`, or nothing.
  std::optional<std::string> LinkAt(std::string_view path) const;
  // How many handles are open, so that a test can see every file closed.
  size_t OpenHandles() const { return handles_.size(); }
  // Another process holds the lock of the folder at `path`. A wait for it lasts until that
  // process ends, which it then does, so that a single thread can play both sides.
  void HoldLockElsewhere(std::string_view path);
  // How many locks were waited for.
  int waits() const { return waits_; }
  // From now on the file system has no unnamed files: OpenUnnamed fails with `error`, as it
  // does on a file system without O_TMPFILE.
  void RefuseUnnamedFiles(int error = EOPNOTSUPP) { unnamed_refusal_ = error; }

  HostResult<HostEntryKind> Stat(const std::string& path) override;
  HostResult<HostEntryKind> Lstat(const std::string& path) override;
  HostResult<std::vector<std::string>> ListFolder(const std::string& path) override;
  HostResult<HostIdentity> Identify(const std::string& path) override;
  HostResult<HostIdentity> IdentifyOpen(HostHandle file) override;
  // A counter that every change of a file's bytes or names moves on, as a clock would.
  int64_t ChangeClock() override { return change_clock_; }
  HostResult<HostHandle> OpenForReading(const std::string& path) override;
  HostResult<HostHandle> OpenForWriting(const std::string& path, HostWriteWay way) override;
  HostResult<HostHandle> OpenUnnamed(const std::string& folder) override;
  int LinkUnnamed(HostHandle file, const std::string& path, HostWriteWay way) override;
  HostResult<size_t> ReadAt(HostHandle file, uint64_t offset, std::span<char> out) override;
  HostResult<uint64_t> Length(HostHandle file) override;
  HostResult<uint64_t> LinkCount(HostHandle file) override;
  HostResult<size_t> Write(HostHandle file, std::string_view bytes) override;
  HostResult<size_t> WriteAt(HostHandle file, uint64_t offset, std::string_view bytes) override;
  int Close(HostHandle file) override;
  HostResult<HostFolder> OpenFolder(const std::string& path) override;
  int LockFolder(HostHandle folder, HostLockWay way) override;
  HostResult<std::string> CurrentFolder() override;
  int Unlink(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  HostResult<HostHandle> OpenFolderIn(HostHandle folder, const std::string& name) override;
  HostResult<std::vector<std::string>> ListFolderIn(HostHandle folder) override;
  HostResult<HostEntryKind> LstatIn(HostHandle folder, const std::string& name) override;
  HostResult<std::string> ReadLinkIn(HostHandle folder, const std::string& name) override;
  int MakeLinkIn(HostHandle folder, const std::string& name, const std::string& target,
                 HostWriteWay way) override;
  int MakeFolderIn(HostHandle folder, const std::string& name) override;
  int UnlinkIn(HostHandle folder, const std::string& name) override;
  int RemoveFolderIn(HostHandle folder, const std::string& name) override;
  int RenameIn(HostHandle folder, const std::string& from, const std::string& to) override;

 private:
  struct Node {
    HostEntryKind kind;
    std::string bytes;                                                  // a file's, a link's target
    std::map<std::string, std::shared_ptr<Node>, std::less<>> entries;  // a folder's, by name
    std::weak_ptr<Node> parent;                                         // a folder's
    int64_t changed = 0;  // the change clock when its bytes or names last changed
  };
  using NodePtr = std::shared_ptr<Node>;
  // Where a path's last component goes: its folder and its name.
  struct Place {
    int error = 0;
    NodePtr folder{};
    std::string name{};
  };
  struct OpenFile {
    NodePtr node;  // keeps an unlinked file's bytes while it is open
    bool writes;
    bool appends;
    uint64_t position = 0;
    bool folder = false;  // held only for its lock
  };

  // The folder and name of the last component of `path`, earlier components' links followed;
  // a relative path starts at `start`. `depth` counts the links followed so far.
  Place Locate(std::string_view path, const NodePtr& start, int depth) const;
  HostResult<NodePtr> Step(const NodePtr& folder, std::string_view name, bool follow,
                           int depth) const;
  HostResult<NodePtr> Find(std::string_view path, bool follow_last) const;
  HostResult<NodePtr> FindFrom(std::string_view path, bool follow_last, const NodePtr& start,
                               int depth) const;
  void Put(std::string_view path, NodePtr node);
  HostResult<HostHandle> Open(NodePtr node, bool writes, bool appends);
  OpenFile* Handle(HostHandle file, bool writing);
  // The folder a handle holds, or nothing for a handle that holds none.
  NodePtr FolderHeld(HostHandle folder) const;
  // Where `name` goes in the folder a handle holds (EBADF for a handle that holds none).
  Place PlaceIn(HostHandle folder, std::string_view name) const;
  HostHandle OpenFolderNode(NodePtr node);
  // Marks a node changed now.
  void Touch(Node& node) { node.changed = ++change_clock_; }
  HostIdentity IdentityOf(const Node& node) const;
  // Removes the entry at `place`: a folder only when `folder` is asked for, and empty.
  int RemoveAt(const Place& place, bool folder);
  // Moves the entry between two places, as rename(2) does.
  int Move(const Place& source, const Place& target);

  NodePtr root_;
  NodePtr current_;
  std::string current_path_;
  // The holder of each folder lock: a handle, or kElsewhere for another process.
  static constexpr HostHandle kElsewhere = -1;
  std::map<NodePtr, HostHandle> locks_;
  int waits_ = 0;
  int unnamed_refusal_ = 0;
  std::map<HostHandle, OpenFile> handles_;
  HostHandle next_handle_ = 3;
  int64_t change_clock_ = 0;
};

}  // namespace listora

#endif  // LISTORA_HOST_MEMORY_HOST_FILES_H_
