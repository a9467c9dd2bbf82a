#ifndef LISTORA_HOST_DRIVE_MAP_H_
#define LISTORA_HOST_DRIVE_MAP_H_

#include <array>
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

struct DriveMapParse {
  std::optional<DriveMap> map;  // set when every line was understood
  int bad_line = 0;             // otherwise the number (from 1) of the first bad line
};

DriveMapParse ParseDriveMap(std::string_view text);

}  // namespace listora

#endif  // LISTORA_HOST_DRIVE_MAP_H_
