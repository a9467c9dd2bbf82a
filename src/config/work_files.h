#ifndef LISTORA_CONFIG_WORK_FILES_H_
#define LISTORA_CONFIG_WORK_FILES_H_

#include <string_view>

namespace listora {

// The program's own files. They are named without a folder, so they live in the current
// folder; every other path comes from the settings and PCBoard's files.
inline constexpr std::string_view kConfigurationFile = "listora.cfg";
inline constexpr std::string_view kDriveMapFile = "listora.drv";
inline constexpr std::string_view kSelectionFile = "clist.$$$";
inline constexpr std::string_view kDirectoryListFile = "dirlist.$$$";
inline constexpr std::string_view kContentsFile = "contents.$$$";
inline constexpr std::string_view kDebugLogFile = "debug.htm";
inline constexpr std::string_view kSideFile = "listora.x";

// The index page's name within HtmlDir, joined to it by plain concatenation.
inline constexpr std::string_view kIndexPageName = "\\dovora.htm";
// The search page and its data, beside it (written with --find, removed by every run).
inline constexpr std::string_view kFindPageName = "\\dovfind.htm";
inline constexpr std::string_view kFindDataName = "\\dovfind.js";
// The feed of the newest files (written with --feed, removed by every run).
inline constexpr std::string_view kFeedName = "\\dovnew.xml";

}  // namespace listora

#endif  // LISTORA_CONFIG_WORK_FILES_H_
