#ifndef LISTORA_TESTS_BOARD_BUILDER_H_
#define LISTORA_TESTS_BOARD_BUILDER_H_

// Builds the files of a small PCBoard board byte by byte for end-to-end tests: the program's
// own "listora.cfg" and "listora.drv", and PCBoard's PCBOARD.DAT, CNAMES.@@@, CNAMES.ADD,
// directory-list files and file-location index.
//
// Typical use:
//   TempFolder folder;
//   Board board;
//   board.config.conf_select = "1-2";
//   board.conferences.push_back({"FIRST", "C:\\PCB\\CONF1.LST"});
//   board.Write(folder);
//   folder.Put(HostPathOf("C:\\PCB\\CONF1.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
//   const RunResult run = RunListora(folder.path());

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "end_to_end.h"

namespace listora_test {

// The 13 lines of "listora.cfg", each exactly as it will stand in the file. The defaults fit
// the standard board written by Board::Write: everything under drive C:, no links, no skip
// list, no members list, every conference, no debug log.
struct Config {
  std::string index_file = "C:\\PCB\\FILES.IDX";
  std::string skip_lines = "0";
  std::string html_dir = "C:\\WEB";
  std::string pcb_dir = "C:\\PCB";
  std::string skip_file = "NONE";
  std::string members_file = "ALL";
  std::string ftp_host = "ftp.example.com";
  std::string web_base = "www.example.com";
  std::string url_base = "http://www.example.com/files/";
  std::string link_mode = "NO";
  std::string main_board = "NO";
  std::string conf_select = "ALL";
  std::string debug_switch = "DEBUG OFF";

  // The 13 lines in file order.
  std::vector<std::string> Lines() const;
};

// "listora.cfg": the 13 lines, each ended by CR LF.
std::string ConfigFile(const Config& config);

// "listora.drv": one "X: folder" line per mapping, each ended by LF.
std::string DriveMapFile(const std::vector<std::pair<char, std::string>>& mappings);

// PCBOARD.DAT of `line_count` lines ended by CR LF: line 31 and line 94 as given (where the
// file is long enough to have them), every other line n is PcboardDatFiller(n).
std::string PcboardDat(std::string_view line31, std::string_view line94, int line_count = 94);

// The stand-in text of PCBOARD.DAT line n: "SECRET SETTING " + n, so that a test can tell
// whether a line other than 31 and 94 leaked into an output.
std::string PcboardDatFiller(int line_number);

// One conference as CNAMES.@@@ and CNAMES.ADD store it. A text longer than its field is cut
// to the field; a shorter one is followed by NUL bytes, so a text of exactly the field's
// length has no NUL after it.
struct ConferenceRecord {
  std::string name;               // ConfName: 14 bytes at record offset 0
  std::string dir_list_path;      // DirListPath: 33 bytes at record offset R - 66
  std::string name_continuation;  // NameContinuation: 47 bytes at offset 208 of the ADD record
};

// CNAMES.@@@: the record size as a little-endian 16-bit number, then one record of
// `record_size` bytes per element of `conferences` (element 0 is the main board), then
// `extra_bytes` NUL bytes. Bytes no field covers are NUL. Each conference's path goes to file
// offset (n + 1) x R - 64 even when R is below 66 (it then overlays earlier bytes); a path
// that would start before the file is left out.
std::string CnamesFile(unsigned record_size, const std::vector<ConferenceRecord>& conferences,
                       size_t extra_bytes = 0);

// CNAMES.ADD: one 256-byte record per element of `conferences` (element 0 is the main board),
// NUL bytes but for the name continuation at record offset 208.
std::string CnamesAddFile(const std::vector<ConferenceRecord>& conferences);

// One record of a conference's directory-list file.
struct Directory {
  std::string path;         // 30 bytes at offset 0, blank padded
  std::string description;  // 35 bytes at offset 59, blank padded
};

// The 96 bytes of one directory-list record; the unused bytes 30 to 58, 94 and 95 are blanks.
std::string DirListRecord(const Directory& directory);

// A directory-list file: the records one after another, nothing else.
std::string DirListFile(const std::vector<Directory>& directories);

// A file of the file-location index: its name as a caller types it ("readme.txt") and the
// directory path stored for it ("C:\FILES\").
struct IndexedFile {
  std::string name;
  std::string folder;
};

// The 11-byte search form of a file name: upper-cased, blanks removed at both ends, the base
// before the first "." padded with blanks to 8 characters, the extension after it (no dot).
std::string IndexKey(std::string_view name);

// A file-location index holding `files`: NameCount, the LetterTable (27 entries), 72 unused
// bytes, the 13-byte name records grouped by first byte (names below "A" first, then A to Z,
// file order kept within a group) and the 64-byte path records (each distinct folder once, in
// order of first appearance, NUL padded). Path numbers are first + 256 x second byte; at most
// 255 distinct folders, so the second byte is always 0 and both readings of it agree.
std::string FileLocationIndex(const std::vector<IndexedFile>& files);

// A file-location index from raw parts, for headers and records no real index would hold:
// `letter_table` holds entries 1 to 27 (missing ones are 0), each name record is 13 bytes
// and each path record 64 bytes as given (they are not padded).
std::string RawFileLocationIndex(unsigned name_count, const std::vector<unsigned>& letter_table,
                                 const std::vector<std::string>& name_records,
                                 const std::vector<std::string>& path_records);

// The host folder that the standard drive map makes drive C:, relative to the run's folder.
inline constexpr std::string_view kDriveCFolder = "drive_c";

// Where the standard board keeps a DOS path of drive C:, relative to the run's folder and in
// lower case: "C:\PCB\CONF1.LST" gives "drive_c/pcb/conf1.lst". The program must find it
// through its case-insensitive look-up, since the settings and PCBoard's files write the
// paths in upper case.
std::string HostPathOf(std::string_view dos_path);

// A complete small board. Write puts into the folder: "listora.cfg" from `config`,
// "listora.drv" mapping C: to kDriveCFolder, and, under drive C: in lower-case host names,
// pcb/pcboard.dat, pcb/cnames.@@@, pcb/cnames.add, pcb/files.idx (from `index`) and the empty
// HTML folder web. The conference files always go to C:\PCB\CNAMES.*: a test that changes
// `cnames` writes its own. Tests add directory-list files and directory texts with HostPathOf.
struct Board {
  Config config;
  std::string bbs_name = "TEST BOARD";     // PCBOARD.DAT line 94
  std::string cnames = "C:\\PCB\\CNAMES";  // PCBOARD.DAT line 31
  int pcboard_dat_lines = 94;
  unsigned record_size = 128;
  size_t cnames_extra_bytes = 0;  // NUL bytes after the last record of CNAMES.@@@
  // Element 0 is the main board, element n conference n.
  std::vector<ConferenceRecord> conferences = {{"MAIN BOARD", "", ""}};
  std::string index = FileLocationIndex({});

  void Write(const TempFolder& folder) const;
};

// Row 1 of the start-up, conference and page screens as the plain screen prints it.
inline constexpr std::string_view kBannerRow = "                   LISTORA  V2.0";

// True when `screen` (a run's standard output) is exactly the three-line error report for
// `error_number`: "Error : " + number item, "Error in Line Number : " + digits, and the
// notify line with the build's support address, trailing blanks removed, each ended by LF.
bool IsErrorReport(std::string_view screen, int error_number);

}  // namespace listora_test

#endif  // LISTORA_TESTS_BOARD_BUILDER_H_
