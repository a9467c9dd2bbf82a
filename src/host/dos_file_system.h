#ifndef LISTORA_HOST_DOS_FILE_SYSTEM_H_
#define LISTORA_HOST_DOS_FILE_SYSTEM_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/dos_path.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_files.h"

namespace listora {

// The slot of the temporary name an open kReplace file is written under, taken while the file
// is open so that two such files open at a time never share a name.
class TemporarySlot {
 public:
  TemporarySlot() = default;
  TemporarySlot(std::shared_ptr<std::vector<bool>> slots, int number)
      : slots_(std::move(slots)), number_(number) {
    (*slots_)[static_cast<size_t>(number_)] = true;
  }
  TemporarySlot(TemporarySlot&& other) noexcept
      : slots_(std::move(other.slots_)), number_(other.number_) {}
  TemporarySlot& operator=(TemporarySlot&&) = delete;
  ~TemporarySlot() {
    if (slots_) (*slots_)[static_cast<size_t>(number_)] = false;
  }
  int number() const { return number_; }

 private:
  std::shared_ptr<std::vector<bool>> slots_;
  int number_ = 0;
};

// The program's file operations on DOS paths, carried out on host files through the drive
// map: the real disk for the program, files in memory for tests.
class DosFileSystem : public FileSystem {
 public:
  explicit DosFileSystem(HostFiles& host, std::optional<DriveMap> map = std::nullopt)
      : host_(host), paths_(host, std::move(map)) {}
  // Gives up the folders' locks.
  ~DosFileSystem() override;
  DosFileSystem(const DosFileSystem&) = delete;
  DosFileSystem& operator=(const DosFileSystem&) = delete;

  void SetDriveMap(std::optional<DriveMap> map) override { paths_.SetDriveMap(std::move(map)); }
  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path, FailurePoint point) override;
  std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                               FailurePoint point) override;
  void RemoveIfExists(std::string_view path, FailurePoint point) override;
  std::optional<HostIdentity> IdentityOf(std::string_view path) override {
    const HostResult<HostIdentity> identity = IdentifyFile(path);
    if (identity.error != 0) return std::nullopt;
    return identity.value;
  }
  int64_t ChangeClock() override { return host_.ChangeClock(); }
  FolderListing ListFolder(std::string_view folder, FailurePoint point) override;
  void RemoveListedFiles(const FolderListing& listing, std::span<const std::string> names,
                         FailurePoint point) override;
  FolderLock LockCurrentFolder(FailurePoint point, const LockWaitNotice& notice) override;
  FolderLock LockFolder(std::string_view folder, FailurePoint point,
                        const LockWaitNotice& notice) override;
  void KeepFilesRead() override { keeps_files_read_ = true; }
  void NoteFileRead(std::string_view path) override;
  void FindLinkTarget(std::string_view directory, std::string_view name,
                      LinkTarget& target) override;
  LinkTreeReport UpdateLinkTree(std::string_view html_dir, const LinkTreePlan& plan) override;

  // The host folder a DOS path names; Failure as for opening when it names none.
  std::string FindFolder(std::string_view path, FailurePoint point) {
    return HostPath(path, DosPathResolver::Purpose::kFolder, point);
  }
  // What stands at the DOS path, a final link not followed (lstat); ENOENT when nothing does.
  HostResult<HostEntryKind> EntryAt(std::string_view path);
  // Why a host folder, such as a drive's, is none (MissingPartOfFolder).
  std::optional<std::string> MissingPartOf(const std::string& host_folder) {
    return MissingPartOfFolder(host_, host_folder);
  }
  // The host path to show the operator for a DOS path (DosPathResolver::MapAsFarAsFound).
  std::optional<std::string> HostPathOf(std::string_view path) override {
    return paths_.MapAsFarAsFound(path);
  }

 private:
  // The host path of `path` for `purpose`: here, at the file system's edge, what stands in the
  // way becomes a Failure, with the DOS path and the resolver's reason.
  std::string HostPath(std::string_view path, DosPathResolver::Purpose purpose, FailurePoint point);
  // Opens the kReplace file `path` at `host_path`: unnamed until it closes where the file
  // system has unnamed files, else under its temporary name.
  std::unique_ptr<WritableFile> OpenReplacing(std::string_view path, std::string host_path,
                                              FailurePoint point);
  // Opens the regular file at `host_path` to be written in place (kAppend or kOverwrite), as
  // host_.OpenForWriting does. A file that has other names too (a hard link) is first made one
  // of its own, so that nothing written here reaches the file under those names.
  HostResult<HostHandle> OpenInPlace(std::string_view dos_path, const std::string& host_path,
                                     HostWriteWay way, FailurePoint point);
  // Puts a new regular file holding the same bytes in place of the one at `host_path`: written
  // under a temporary name in the same folder and renamed over it, so that a stop never
  // leaves the name with part of the bytes.
  void ReplaceWithOwnCopy(std::string_view dos_path, const std::string& host_path,
                          FailurePoint point);
  // Creates a new regular file at `host_path` for the file `dos_path`, removing any entry but
  // a folder standing there.
  HostHandle CreateNew(std::string_view dos_path, const std::string& host_path, HostWriteWay way,
                       FailurePoint point);
  // Locks the host folder `host_path`, the DOS folder `dos_folder` (nothing for the current
  // folder); `shown_path` gives its host path as the operator is to see it.
  FolderLock Lock(const std::string& host_path, std::optional<std::string_view> dos_folder,
                  FailurePoint point, const LockWaitNotice& notice,
                  const std::function<std::string()>& shown_path);
  TemporarySlot TakeTemporarySlot();
  // What the host says of the file that the DOS path `path` names; ENOENT when it names none.
  HostResult<HostIdentity> IdentifyFile(std::string_view path);
  // `host_path` from the root, for a link that must lead to it from any folder.
  std::string Absolute(const std::string& host_path);
  // The host folder, from the root, of a DOS folder of linked files, found once for all its
  // files; nothing when it cannot be found.
  const std::optional<std::string>& LinkFolder(std::string_view dos_folder);

  HostFiles& host_;
  DosPathResolver paths_;
  // Which temporary names are taken by open kReplace files; shared with them, as a file may be
  // dropped after the file system.
  std::shared_ptr<std::vector<bool>> temporary_slots_ = std::make_shared<std::vector<bool>>();
  std::vector<HostFolder> locked_;  // held open until the file system goes
  bool keeps_files_read_ = false;
  // Device and inode of each file the run reads.
  struct IdentityHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& identity) const {
      return std::hash<uint64_t>{}(identity.second * 0x9E3779B97F4A7C15ULL ^ identity.first);
    }
  };
  std::unordered_set<std::pair<uint64_t, uint64_t>, IdentityHash> files_read_;
  std::string current_folder_;  // once it is asked for
  // A map by text that is asked with a string_view, so that a look makes no string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::optional<std::string>, TextHash, std::equal_to<>>
      link_folders_;  // by DOS text
  std::string path_;  // the linked file at hand, as a DOS path and as a host path
  std::string host_path_;
};

}  // namespace listora

#endif  // LISTORA_HOST_DOS_FILE_SYSTEM_H_
