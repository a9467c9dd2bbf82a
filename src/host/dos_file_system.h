#ifndef LISTORA_HOST_POSIX_FILE_SYSTEM_H_
#define LISTORA_HOST_POSIX_FILE_SYSTEM_H_

#include <optional>

#include "host/dos_path.h"
#include "host/drive_map.h"
#include "host/file_system.h"

namespace listora {

// The host's file system, reached through the drive map.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::optional<DriveMap> map = std::nullopt) : paths_(std::move(map)) {}

  void SetDriveMap(std::optional<DriveMap> map) override {
    paths_ = DosPathResolver(std::move(map));
  }
  std::unique_ptr<ReadableFile> OpenForReading(std::string_view path, FailurePoint point) override;
  std::unique_ptr<WritableFile> OpenForWriting(std::string_view path, WriteMode mode,
                                               FailurePoint point) override;
  void RemoveIfExists(std::string_view path, FailurePoint point) override;
  void RemovePages(std::string_view folder, FailurePoint point) override;

 private:
  DosPathResolver paths_;
};

}  // namespace listora

#endif  // LISTORA_HOST_POSIX_FILE_SYSTEM_H_
