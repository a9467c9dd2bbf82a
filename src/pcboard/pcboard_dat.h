#ifndef LISTORA_PCBOARD_PCBOARD_DAT_H_
#define LISTORA_PCBOARD_PCBOARD_DAT_H_

#include <string>
#include <string_view>

#include "host/file_system.h"

namespace listora {

// The two values the run takes from PCBoard's main settings file.
struct BoardValues {
  std::string BBSName;  // line 94, exactly as read
  std::string Cnames;   // line 31: base path of CNAMES.@@@ and CNAMES.ADD
};

// The path of PCBOARD.DAT in PcbDir: plain concatenation, as the board's tools form it.
std::string PcboardDatPath(std::string_view pcb_dir);

// Reads BBSName and Cnames from PcbDir + "\pcboard.dat", shared with the running board. A file
// of fewer lines than a value needs is too short (error 62).
BoardValues ReadPcboardDat(FileSystem& fs, std::string_view pcb_dir);

}  // namespace listora

#endif  // LISTORA_PCBOARD_PCBOARD_DAT_H_
