#ifndef LISTORA_HOST_DRIVE_MAP_H_
#define LISTORA_HOST_DRIVE_MAP_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace listora {

// Which host folder each DOS drive letter stands for, from the text of "listora.drv":
// lines "X: folder", blank lines and "#" comments, LF or CR LF line ends.
class DriveMap {
 public:
  // The folder of drive `letter` (any case), or nothing when the map does not name it.
  std::optional<std::string> FolderOf(char letter) const;
  void Set(char letter, std::string folder);

 private:
  std::array<std::optional<std::string>, 26> folders_;
};

// A letter A to Z in either case: what may stand before the ":" of a drive.
bool IsDriveLetter(char c);

// The outcome of reading a drive map: the map, or the first line that is not understood.
struct DriveMapParse {
  std::optional<DriveMap> map;  // set when every line was understood
  int64_t bad_line = 0;         // otherwise the number (from 1) of the first bad line
};

// Reads the text of "listora.drv": "X:", blanks or tabs, then the folder; blank lines and
// lines whose first non-blank is "#" are passed over; LF or CR LF line ends.
DriveMapParse ParseDriveMap(std::string_view text);

}  // namespace listora

#endif  // LISTORA_HOST_DRIVE_MAP_H_
