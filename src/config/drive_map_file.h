#ifndef LISTORA_CONFIG_DRIVE_MAP_FILE_H_
#define LISTORA_CONFIG_DRIVE_MAP_FILE_H_

#include <optional>

#include "host/drive_map.h"
#include "host/file_system.h"

namespace listora {

// Reads the optional drive map "listora.drv" of the current folder: nothing when there is
// none, else the map or the number of its first line that is not understood.
std::optional<DriveMapParse> ReadDriveMapFile(FileSystem& fs);

}  // namespace listora

#endif  // LISTORA_CONFIG_DRIVE_MAP_FILE_H_
