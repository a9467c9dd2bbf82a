#ifndef LISTORA_CONFIG_SETTINGS_H_
#define LISTORA_CONFIG_SETTINGS_H_

#include <array>
#include <string>

#include "base/run_status.h"
#include "host/file_system.h"
#include "text/numbers.h"

namespace listora {

enum class LinkKind : int { kNo = 0, kFtp = 1, kUrl = 2 };

// The 13 positional lines of "listora.cfg", each as read, with the codes and flags derived
// from them. Read once at start and never changed.
struct Settings {
  std::string IndexFile;
  Number SkipLines = 0;
  std::string HtmlDir;
  std::string PcbDir;
  std::string SkipFile;
  std::string MembersFile;
  std::string FtpHost;
  std::string WebBase;
  std::string UrlBase;
  LinkKind LinkMode = LinkKind::kNo;
  bool MainBoard = false;
  std::string ConfSelect;
  bool DebugSwitch = false;
  bool MembersAll = false;
  bool SelectAll = false;

  // SkipFile other than NONE names a skip list.
  bool HasSkipList() const;
};

inline constexpr int kSettingsLines = 13;

// The settings of the 13 lines; any LinkMode other than FTP, NO and URL means no links.
Settings SettingsFromLines(const std::array<std::string, kSettingsLines>& lines);

// The first 13 lines of "listora.cfg" in the current folder, each exactly as read; `status` is
// told of a file saved with Unix line ends.
std::array<std::string, kSettingsLines> ReadConfigurationLines(FileSystem& fs, RunStatus& status);

// Reads "listora.cfg" from the current folder, telling `status` of the set-up mistakes it
// takes as written.
Settings ReadConfiguration(FileSystem& fs, RunStatus& status);

}  // namespace listora

#endif  // LISTORA_CONFIG_SETTINGS_H_
