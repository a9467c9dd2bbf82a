/*
 * Turns the text of a drive map into a table with one optional folder per letter, and looks
 * folders up in it. The parser cuts off one line at a time, and the first bad one ends it with
 * that line's number and no map. Storing and lookup share one slot calculation, so "c" and "C"
 * meet in the same entry.
 */
#include "host/drive_map.h"

#include "text/text_rules.h"

namespace listora {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanksAndTabs(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// The place of a drive letter (either case) in the map: 0 for A to 25 for Z.
size_t SlotOf(char letter) { return static_cast<size_t>(UpperCaseByte(letter) - 'A'); }

}  // namespace

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::optional<std::string> DriveMap::FolderOf(char letter) const {
  if (!IsDriveLetter(letter)) return std::nullopt;
  return folders_[SlotOf(letter)];
}

// `letter` must have passed IsDriveLetter, since the slot is not checked here; a second call for a
// letter replaces its folder.
void DriveMap::Set(char letter, std::string folder) {
  folders_[SlotOf(letter)] = std::move(folder);
}

DriveMapParse ParseDriveMap(std::string_view text) {
  DriveMap map;
  int64_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the last line would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view content = TrimBlanksAndTabs(line);
    if (content.empty() || content.front() == '#') continue;
    // Tests the untrimmed line, so an indented mapping is refused; the size check comes first to
    // keep the three indexes in range.
    if (line.size() < 3 || !IsDriveLetter(line[0]) || line[1] != ':' || !IsBlankOrTab(line[2])) {
      return {std::nullopt, number};
    }
    const std::string_view folder = TrimBlanksAndTabs(line.substr(2));
    if (folder.empty() || folder.find('\0') != std::string_view::npos) {
      return {std::nullopt, number};
    }
    map.Set(line[0], std::string(folder));
  }
  return {map, 0};
}

}  // namespace listora
