#ifndef LISTORA_HOST_POSIX_HOST_FILES_H_
#define LISTORA_HOST_POSIX_HOST_FILES_H_

#include <string>

#include "host/host_files.h"

namespace listora {

// The host's real files, through the POSIX calls. A temporary file is one that a stop signal
// removes until it is renamed or unlinked. Unnamed files are Linux's O_TMPFILE files.
class PosixHostFiles : public HostFiles {
 public:
  HostResult<HostEntryKind> Stat(const std::string& path) override;
  HostResult<HostEntryKind> Lstat(const std::string& path) override;
  HostResult<std::vector<std::string>> ListFolder(const std::string& path) override;
  HostResult<HostIdentity> Identify(const std::string& path) override;
  HostResult<HostIdentity> IdentifyOpen(HostHandle file) override;
  int64_t ChangeClock() override;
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
  // Through one io_uring ring where the kernel gives one (UnlinkTogether), else one by one.
  std::vector<int> UnlinkAll(std::span<const std::string> paths) override;
  int Rename(const std::string& from, const std::string& to) override;
  HostResult<HostHandle> OpenFolderIn(HostHandle folder, const std::string& name) override;
  HostResult<std::vector<std::string>> ListFolderIn(HostHandle folder) override;
  HostResult<HostEntryKind> LstatIn(HostHandle folder, const std::string& name) override;
  HostResult<std::string> ReadLinkIn(HostHandle folder, const std::string& name) override;
  int MakeLinkIn(HostHandle folder, const std::string& name, const std::string& target,
                 HostWriteWay way) override;
  // Through one io_uring ring where the kernel gives one (MakeLinksTogether), else one by one.
  std::vector<int> MakeLinks(std::span<const LinkToMake> links) override;
  int MakeFolderIn(HostHandle folder, const std::string& name) override;
  int UnlinkIn(HostHandle folder, const std::string& name) override;
  int RemoveFolderIn(HostHandle folder, const std::string& name) override;
  int RenameIn(HostHandle folder, const std::string& from, const std::string& to) override;
};

}  // namespace listora

#endif  // LISTORA_HOST_POSIX_HOST_FILES_H_
