#ifndef LISTORA_HOST_DOS_FILE_SYSTEM_H_
#define LISTORA_HOST_DOS_FILE_SYSTEM_H_

#include <optional>

#include "host/dos_path.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host_files.h"

namespace listora {

// The program's file operations on DOS paths, carried out on host files through the drive
// map: the real disk for the program, files in memory for tests.
class DosFileSystem : public FileSystem {
 public:
  explicit DosFileSystem(HostFiles& host, std::optional<DriveMap> map = std::nullopt)
      : host_(host), paths_(host, std::move(map)) {}

  void SetDriveMap(std::optional<DriveMap> map) override { paths_.SetDriveMap(std::move(map)); }
  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path, FailurePoint point) override;
  std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                               FailurePoint point) override;
  void RemoveIfExists(std::string_view path, FailurePoint point) override;
  void RemovePages(std::string_view folder, FailurePoint point) override;

  // The host folder a DOS path names; Failure as for opening when it names none.
  std::string FindFolder(std::string_view path, FailurePoint point) {
    return paths_.Resolve(path, DosPathResolver::Purpose::kFolder, point);
  }
  // The host path to show the operator for a DOS path (DosPathResolver::MapAsFarAsFound).
  std::optional<std::string> HostPathOf(std::string_view path) override {
    return paths_.MapAsFarAsFound(path);
  }

 private:
  // Creates a new regular file at `host_path` for the file `dos_path`, removing any entry but
  // a folder standing there.
  HostHandle CreateNew(std::string_view dos_path, const std::string& host_path, HostWriteWay way,
                       FailurePoint point);
  bool IsRemovablePage(std::string_view folder, const std::string& host_path, FailurePoint point);
  // Whether `path` names a folder that can be found; a failure on the way means it does not.
  bool NamesFolder(std::string_view path, FailurePoint point);

  HostFiles& host_;
  DosPathResolver paths_;
};

}  // namespace listora

#endif  // LISTORA_HOST_DOS_FILE_SYSTEM_H_
