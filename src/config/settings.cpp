/*
 * Turns the positional lines of the configuration file into a Settings value. ReadConfiguration
 * fetches the lines, derives the settings from them and hands both to the warnings, because a flag
 * such as MainBoard no longer shows how its line was written. Keywords are compared without regard
 * to case but with their blanks.
 */
#include "config/settings.h"

#include "config/setup_hints.h"
#include "config/work_files.h"
#include "host/file_streams.h"
#include "text/text_rules.h"

namespace listora {

bool Settings::HasSkipList() const { return UpperCase(SkipFile) != "NONE"; }

Settings SettingsFromLines(const std::array<std::string, kSettingsLines>& lines) {
  Settings settings;
  settings.IndexFile = lines[0];
  settings.HtmlDir = lines[2];
  settings.PcbDir = lines[3];
  settings.SkipFile = lines[4];
  settings.MembersFile = lines[5];
  settings.FtpHost = lines[6];
  settings.WebBase = lines[7];
  settings.UrlBase = lines[8];
  settings.ConfSelect = lines[11];

  settings.SkipLines = NumericValue(lines[1]);
  // MembersFile holds the text of this line in either case, so MembersAll alone tells the keyword
  // from a file name: "all" sets it, "ALL " stays a name.
  settings.MembersAll = UpperCase(lines[5]) == "ALL";
  const std::string link = UpperCase(lines[9]);
  if (link == "FTP") settings.LinkMode = LinkKind::kFtp;
  if (link == "URL") settings.LinkMode = LinkKind::kUrl;
  settings.MainBoard = UpperCase(lines[10]) == "YES";
  settings.DebugSwitch = UpperCase(lines[12]) == "DEBUG ON";
  settings.SelectAll = UpperCase(lines[11]) == "ALL";
  return settings;
}

std::array<std::string, kSettingsLines> ReadConfigurationLines(FileSystem& fs, RunStatus& status) {
  TextFileReader file(fs, kConfigurationFile, ReadRole::kConfiguration);
  std::array<std::string, kSettingsLines> lines;
  // One warning is enough for the whole file, however many lines hold a line feed.
  bool told_line_ends = false;
  for (std::string& line : lines) {
    line = file.ReadLine();
    // Told before the next read, which is what fails on a file of Unix line ends.
    if (!told_line_ends && line.find('\n') != std::string::npos) {
      WarnOfUnixLineEnds(status);
      told_line_ends = true;
    }
  }
  return lines;
}

Settings ReadConfiguration(FileSystem& fs, RunStatus& status) {
  const std::array<std::string, kSettingsLines> lines = ReadConfigurationLines(fs, status);
  const Settings settings = SettingsFromLines(lines);
  WarnOfSettingMistakes(lines, settings, status);
  return settings;
}

}  // namespace listora
