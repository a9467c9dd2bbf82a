/*
 * Checks the drive map parser and the lookup by feeding small texts through ParseDriveMap. One
 * table holds texts that must give a map, each with a drive to look up, and the other holds texts
 * that must be refused, each with the expected line number. A last test fills a map directly,
 * without the parser.
 */
#include "host/drive_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace listora {
namespace {

using namespace std::string_literals;

struct GoodMapCase {
  std::string text;
  char drive;
  // nullopt expects the text to parse but leave `drive` without a folder.
  std::optional<std::string> folder;
};

TEST(DriveMapTest, ReadsMappingsCommentsAndBlankLines) {
  const GoodMapCase cases[] = {
      {"C: /srv/board\n", 'C', "/srv/board"},
      {"C: /srv/board\n", 'c', "/srv/board"},
      {"c:\t/srv/board", 'C', "/srv/board"},
      {"C: \t  /srv/board \t \r\n", 'C', "/srv/board"},
      {"C: /my board/files  \n", 'C', "/my board/files"},
      {"C: board\n", 'C', "board"},
      {"\n   \n\t\n# C: /wrong\n  # comment\r\nD: /d\r\n\r\n", 'D', "/d"},
      {" \t \t\r\n\t # C: /wrong\n\t\t\nC: /c\n", 'C', "/c"},
      {"# C: /wrong\nD: /d\n", 'C', std::nullopt},
      {"C: /c\nD: /d\nZ: /z", 'Z', "/z"},
      {"C: /c\nD: /d\nZ: /z", 'E', std::nullopt},
      // A map without any mapping still is a map: no drive stands for a folder.
      {"", 'C', std::nullopt},
      {"# nothing mapped\n", 'C', std::nullopt},
  };
  for (const GoodMapCase& c : cases) {
    const DriveMapParse parse = ParseDriveMap(c.text);
    // ASSERT rather than EXPECT, because the next line dereferences the map.
    ASSERT_TRUE(parse.map.has_value()) << '"' << c.text << "\" bad line " << parse.bad_line;
    EXPECT_EQ(parse.map->FolderOf(c.drive), c.folder) << '"' << c.text << "\" drive " << c.drive;
  }
}

TEST(DriveMapTest, NamesTheFirstLineItDoesNotUnderstand) {
  const struct {
    std::string text;
    int bad_line;
  } cases[] = {
      {"C:/srv\n", 1},
      {"C /srv\n", 1},
      {"CC: /srv\n", 1},
      {"1: /srv\n", 1},
      {"C:\n", 1},
      {"C:   \t\n", 1},
      {"/srv\n", 1},
      {"C: /c\nD: /d\nE;/e\nF /f\n", 3},
      {"# comment\n\n   \nX\n", 4},
      {"C: /c\r\n\r\nbad\r\n", 3},
      {"C: /c\nbad", 2},
      // A mapping starts with its letter; a NUL can be part of no folder name.
      {"  C: /c\n", 1},
      {"C: /c\0d\n"s, 1},
  };
  for (const auto& c : cases) {
    const DriveMapParse parse = ParseDriveMap(c.text);
    EXPECT_FALSE(parse.map.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(parse.bad_line, c.bad_line) << '"' << c.text << '"';
  }
}

TEST(DriveMapTest, OnlyLettersAreDrives) {
  DriveMap map;
  map.Set('q', "/q");
  EXPECT_EQ(map.FolderOf('Q'), "/q");
  EXPECT_EQ(map.FolderOf('q'), "/q");
  EXPECT_EQ(map.FolderOf('1'), std::nullopt);
  // '@' is the byte just before 'A', so without the letter check its slot would fall outside the
  // table.
  EXPECT_EQ(map.FolderOf('@'), std::nullopt);
}

}  // namespace
}  // namespace listora
