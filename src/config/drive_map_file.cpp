/*
 * Loads the optional drive map whole into memory and hands it to the parser, answering a missing
 * file with nothing.
 */
#include "config/drive_map_file.h"

#include <string>

#include "base/failure.h"
#include "config/work_files.h"
#include "host/file_streams.h"

namespace listora {

std::optional<DriveMapParse> ReadDriveMapFile(FileSystem& fs) {
  std::string text;
  try {
    const auto file = fs.OpenForReading(kDriveMapFile, FailurePoint::kOpenDriveMap);
    text = ReadPadded(*file, 0, file->Length(FailurePoint::kDriveMapLength),
                      FailurePoint::kReadDriveMap);
  } catch (const Failure& failure) {
    // Only kFileNotFound means "no map"; every other failure goes on to the caller.
    if (failure.error_number() != kFileNotFound) throw;
    return std::nullopt;
  }
  return ParseDriveMap(text);
}

}  // namespace listora
