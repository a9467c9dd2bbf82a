/*
 * Builds the files of a test board as byte strings and writes them into a folder. Board::Write
 * drives it: each builder turns plain values into one file's content, and HostPathOf places that
 * content under the folder which the drive map gives for C:. FileLocationIndex sorts files into
 * letter groups and leaves the byte layout to RawFileLocationIndex, which can also be fed records
 * directly. IsErrorReport works the other way and checks what a run put on the screen. Nothing is
 * kept between calls.
 */
#include "board_builder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace listora_test {
namespace {

// `text` cut or NUL padded to exactly `length` bytes.
std::string NulField(std::string_view text, size_t length) {
  // A text of `length` bytes or more fills the field, leaving no NUL at its end.
  std::string field(text.substr(0, length));
  field.resize(length, '\0');
  return field;
}

// `text` cut or blank padded to exactly `length` bytes.
std::string BlankField(std::string_view text, size_t length) {
  std::string field(text.substr(0, length));
  field.resize(length, ' ');
  return field;
}

// Copies `bytes` into `buffer` at `offset`, growing the buffer when it is too short.
void Place(std::string& buffer, size_t offset, std::string_view bytes) {
  // Bytes already there are overwritten, not moved, so of two overlapping fields the later one
  // wins.
  if (buffer.size() < offset + bytes.size()) buffer.resize(offset + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The group of a name record in the index: 0 for a first byte below "A", 1 to 26 for the
// letters A to Z, 27 (after Z) for everything else.
size_t LetterGroup(std::string_view key) {
  // Read as unsigned, so that bytes from 128 up fall in group 27; as negative chars they would
  // land in group 0.
  const unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  if (first < 'A') return 0;
  if (first <= 'Z') return size_t{first} - 'A' + 1;
  return 27;
}

}  // namespace

std::vector<std::string> Config::Lines() const {
  // The settings are written without names, so this order is the file's layout: moving an entry
  // changes which line holds it.
  return {index_file, skip_lines, html_dir,  pcb_dir,    skip_file,   members_file, ftp_host,
          web_base,   url_base,   link_mode, main_board, conf_select, debug_switch};
}

std::string ConfigFile(const Config& config) { return CrLf(config.Lines()); }

std::string DriveMapFile(const std::vector<std::pair<char, std::string>>& mappings) {
  std::vector<std::string> lines;
  for (const auto& [letter, folder] : mappings)
    lines.push_back(std::string(1, letter) + ": " + folder);
  return Lf(lines);
}

// The line number is part of the text, so a filler line that turns up in output tells which line
// was read.
std::string PcboardDatFiller(int line_number) {
  return "SECRET SETTING " + std::to_string(line_number);
}

std::string PcboardDat(std::string_view line31, std::string_view line94, int line_count) {
  std::vector<std::string> lines;
  // A `line_count` below 94 leaves `line94` out, and one below 31 leaves out both, which gives a
  // file that ends too early.
  for (int number = 1; number <= line_count; ++number) {
    if (number == 31) {
      lines.emplace_back(line31);
    } else if (number == 94) {
      lines.emplace_back(line94);
    } else {
      lines.push_back(PcboardDatFiller(number));
    }
  }
  return CrLf(lines);
}

std::string CnamesFile(unsigned record_size, const std::vector<ConferenceRecord>& conferences,
                       size_t extra_bytes) {
  std::string bytes = U16(record_size);
  // Two bytes of record size come first, then the records; `extra_bytes` adds a NUL tail after the
  // last one.
  bytes.resize(2 + conferences.size() * record_size + extra_bytes, '\0');
  for (size_t n = 0; n < conferences.size(); ++n) {
    Place(bytes, 2 + n * record_size, NulField(conferences[n].name, 14));
    // Counted from the start of the file, not of the record. With records of 100 bytes the first
    // path goes to 100 - 64 = 36, which is byte 34 of a record that starts at 2. The subtraction
    // is done in a signed type so that a record too short for a path gives a negative offset and
    // is skipped, instead of wrapping to a huge one.
    const long path_offset = static_cast<long>((n + 1) * record_size) - 64;
    if (path_offset >= 0) {
      Place(bytes, static_cast<size_t>(path_offset), NulField(conferences[n].dir_list_path, 33));
    }
  }
  return bytes;
}

std::string CnamesAddFile(const std::vector<ConferenceRecord>& conferences) {
  std::string bytes(256 * conferences.size(), '\0');
  for (size_t n = 0; n < conferences.size(); ++n) {
    // The field ends at 208 + 47 = 255, so the last byte of each 256-byte record stays NUL.
    Place(bytes, 256 * n + 208, NulField(conferences[n].name_continuation, 47));
  }
  return bytes;
}

std::string DirListRecord(const Directory& directory) {
  // Records follow each other without separators and are found by length alone, so the widths must
  // keep adding up to 30 + 29 + 35 + 2 = 96.
  return BlankField(directory.path, 30) + Blanks(29) + BlankField(directory.description, 35) +
         Blanks(2);
}

std::string DirListFile(const std::vector<Directory>& directories) {
  std::string bytes;
  for (const Directory& directory : directories) bytes += DirListRecord(directory);
  return bytes;
}

// Upper-cases and trims the name, pads the part before the first dot to 8 bytes and drops the dot:
// " readme.md " becomes "README  MD". A name without a dot is not padded, and a blank one gives an
// empty key.
std::string IndexKey(std::string_view name) {
  std::string key;
  for (char c : name) key += UpperCase(c);
  const size_t first = key.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  key = key.substr(first, key.find_last_not_of(' ') - first + 1);
  const size_t dot = key.find('.');
  if (dot == std::string::npos) return key;
  std::string base = key.substr(0, dot);
  if (base.size() < 8) base.resize(8, ' ');
  return base + key.substr(dot + 1);
}

std::string RawFileLocationIndex(unsigned name_count, const std::vector<unsigned>& letter_table,
                                 const std::vector<std::string>& name_records,
                                 const std::vector<std::string>& path_records) {
  // The count and the table are written as given, unchecked against the records, so an
  // inconsistent index can be built too.
  std::string bytes = U16(name_count);
  // The header uses 2 + 27 * 2 = 56 bytes and is NUL filled to 128. Missing table entries become 0
  // and those past the 27th are ignored.
  for (size_t k = 0; k < 27; ++k) bytes += U16(k < letter_table.size() ? letter_table[k] : 0);
  bytes.resize(128, '\0');
  for (const std::string& record : name_records) bytes += record;
  for (const std::string& record : path_records) bytes += record;
  return bytes;
}

std::string FileLocationIndex(const std::vector<IndexedFile>& files) {
  std::vector<std::string> folders;
  std::array<std::vector<std::string>, 28> groups;
  for (const IndexedFile& file : files) {
    auto found = std::find(folders.begin(), folders.end(), file.folder);
    // A folder's number is its place in order of first appearance. Folders are compared byte for
    // byte, so another spelling of the same path gets its own number.
    if (found == folders.end()) found = folders.insert(folders.end(), file.folder);
    const size_t path_number = static_cast<size_t>(found - folders.begin());
    if (path_number > 255) throw std::invalid_argument("more than 255 index folders");
    const std::string key = IndexKey(file.name);
    // Each record is 13 bytes: 11 of key, the folder number and a NUL. Files of one group keep the
    // order in which they were given.
    groups[LetterGroup(key)].push_back(NulField(key, 11) + static_cast<char>(path_number) + '\0');
  }
  std::vector<std::string> name_records;
  std::vector<unsigned> letter_table;
  for (size_t group = 0; group < groups.size(); ++group) {
    // Taken before the group's own records are added, so each entry is the zero-based position of
    // its first name. With one name in group 0, two under A and none under B, the entries for A, B
    // and C are 1, 3 and 3. The 27th entry marks where Z ends.
    if (group >= 1 && group <= 27)
      letter_table.push_back(static_cast<unsigned>(name_records.size()));
    name_records.insert(name_records.end(), groups[group].begin(), groups[group].end());
  }
  std::vector<std::string> path_records;
  for (const std::string& folder : folders) path_records.push_back(NulField(folder, 64));
  return RawFileLocationIndex(static_cast<unsigned>(name_records.size()), letter_table,
                              name_records, path_records);
}

std::string HostPathOf(std::string_view dos_path) {
  if (dos_path.size() < 2 || UpperCase(dos_path[0]) != 'C' || dos_path[1] != ':') {
    throw std::invalid_argument("not a path of drive C:");
  }
  std::string host(kDriveCFolder);
  std::string_view rest = dos_path.substr(2);
  // "C:PCB" gets the slash it lacks, while "C:" alone stays the drive's folder itself.
  if (!rest.empty() && rest.front() != '\\') host += '/';
  // Lower-casing gives every DOS spelling one host name: "C:\PCB\FILES.IDX" ends in
  // "/pcb/files.idx".
  for (char c : rest) host += c == '\\' ? '/' : LowerCase(c);
  return host;
}

void Board::Write(const TempFolder& folder) const {
  folder.Put("listora.cfg", ConfigFile(config));
  folder.Put("listora.drv", DriveMapFile({{'C', std::string(kDriveCFolder)}}));
  folder.Put(HostPathOf("C:\\PCB\\PCBOARD.DAT"), PcboardDat(cnames, bbs_name, pcboard_dat_lines));
  folder.Put(HostPathOf("C:\\PCB\\CNAMES.@@@"),
             CnamesFile(record_size, conferences, cnames_extra_bytes));
  // Built from the same list as CNAMES.@@@, so record n of both files belongs to the same
  // conference.
  folder.Put(HostPathOf("C:\\PCB\\CNAMES.ADD"), CnamesAddFile(conferences));
  folder.Put(HostPathOf("C:\\PCB\\FILES.IDX"), index);
  folder.MakeFolder(HostPathOf("C:\\WEB"));
}

bool IsErrorReport(std::string_view screen, int error_number) {
  const std::string notify = std::string("Notify ") + LISTORA_SUPPORT_ADDRESS + " of this problem.";
  // The line end is part of the match, so error 5 is not taken for error 53.
  const std::string first = "Error :  " + std::to_string(error_number) + "\n";
  const std::string second_start = "Error in Line Number : ";
  if (screen.substr(0, first.size()) != first) return false;
  std::string_view rest = screen.substr(first.size());
  if (rest.substr(0, second_start.size()) != second_start) return false;
  rest.remove_prefix(second_start.size());
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  // Any line number is accepted, but at least one digit must be there.
  if (digits == 0) return false;
  rest.remove_prefix(digits);
  // Compared to the end of the screen, so output after the report makes the check fail.
  return rest == "\n" + notify + "\n";
}

}  // namespace listora_test
