/*
 * Reads the whole drive map into memory and hands its text to ParseDriveMap().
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
    ByteFileReader file(fs, kDriveMapFile, ReadRole::kDriveMap);
    text = file.ReadPadded(0, static_cast<size_t>(file.Length()));
  } catch (const Failure& failure) {
    // Only a missing file means that there is no map; another failure of the opening or reading
    // goes on to the caller.
    if (failure.error_number() != kFileNotFound) throw;
    return std::nullopt;
  }
  return ParseDriveMap(text);
}

}  // namespace listora
