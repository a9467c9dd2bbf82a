/*
 * Writes the listed files as JavaScript calls: first the characters of the code page's upper half,
 * then one call per directory whose last string holds its records, and finally the file count. The
 * caller runs BeginDirectory, Line for the directory's lines and EndDirectory, and Finish once
 * after the last directory. A record stays open until a line that does not continue it; EndRecord
 * then adds the link field and writes it. Day and link fields are empty when they repeat the
 * record before, so records must be read in order.
 */
#include "html/find_data.h"

#include <array>
#include <charconv>
#include <cstring>

#include "html/html_escape.h"
#include "html/listing_date.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace listora {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

char* WriteUnicodeEscape(char* out, char32_t code_point) {
  out[0] = '\\';
  out[1] = 'u';
  for (int i = 0; i < 4; ++i) out[2 + i] = kHexDigits[(code_point >> (12 - 4 * i)) & 15];
  return out + 6;
}

void AppendUnicodeEscape(char32_t code_point, std::string& out) {
  char escape[6];
  out.append(escape, WriteUnicodeEscape(escape, code_point));
}

// A byte that does not go into a string literal as it is.
char* WriteEscape(char* out, unsigned char byte, bool field) {
  if (byte == '"' || byte == '\\') {
    out[0] = '\\';
    out[1] = static_cast<char>(byte);
    return out + 2;
  }
  // A bare | would end the field, so | becomes the character 0x1F and a p, and 0x1F itself becomes
  // 0x1F and a u, which keeps the two apart. These seven characters are the longest form of a
  // byte, and JavaScriptTextRoom has to allow for them.
  if (field && (byte == '|' || byte == 0x1F)) {
    out = WriteUnicodeEscape(out, 0x1F);
    *out = byte == '|' ? 'p' : 'u';
    return out + 1;
  }
  return WriteUnicodeEscape(out, byte >= 128 ? Cp437CodePoint(byte) : byte);
}

char* Put(char* out, char c) {
  *out = c;
  return out + 1;
}

// Digits are found lowest first and written in reverse: 9281 leaves 29, 5 and 7 and becomes 75t.
// Zero gives "0", as the loop body runs before its test. The value must not be negative.
char* WriteBase36(char* out, int64_t value) {
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char digits[16];
  size_t count = 0;
  do {
    digits[count++] = kDigits[value % 36];
    value /= 36;
  } while (value > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The value of the two digits at `at`, or -1 when they are no digits.
int TwoDigits(std::string_view text, size_t at) {
  // A character below '0' wraps to a large unsigned number, so the single test for less than 10
  // refuses both sides.
  const auto digit = [&](size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  return digit(at) < 10 && digit(at + 1) < 10 ? static_cast<int>(digit(at) * 10 + digit(at + 1))
                                              : -1;
}

// Whether a date's text is its MM-DD-YY form, which the page makes from the day.
bool IsWrittenAsUsual(std::string_view text, const ListingDate& date) {
  // The length is tested first because the other tests index the text. For 31 May 1995 only
  // 05-31-95 passes.
  return text.size() == 8 && text[2] == '-' && text[5] == '-' && TwoDigits(text, 0) == date.month &&
         TwoDigits(text, 3) == date.day && TwoDigits(text, 6) == date.year % 100;
}

// Whether each byte goes into a string literal as it is.
constexpr std::array<bool, 256> JavaScriptPlainBytes(bool field) {
  std::array<bool, 256> plain{};
  for (size_t byte = 32; byte < 127; ++byte) plain[byte] = true;
  plain['"'] = false;
  plain['\\'] = false;
  if (field) plain['|'] = false;
  return plain;
}

constexpr std::array<bool, 256> kPlainInText = JavaScriptPlainBytes(false);
constexpr std::array<bool, 256> kPlainInField = JavaScriptPlainBytes(true);

}  // namespace

char* WriteJavaScriptText(char* out, std::string_view text, bool field) {
  const std::array<bool, 256>& plain = field ? kPlainInField : kPlainInText;
  for (const char c : text) {
    if (plain[static_cast<unsigned char>(c)]) {
      *out++ = c;
    } else {
      out = WriteEscape(out, static_cast<unsigned char>(c), field);
    }
  }
  return out;
}

void AppendJavaScriptText(std::string_view text, bool field, std::string& out) {
  const size_t start = out.size();
  // The string grows to the worst case, is filled behind its old text and then cut back to the end
  // of what was written.
  out.resize(start + JavaScriptTextRoom(text.size()));
  char* const end = WriteJavaScriptText(out.data() + start, text, field);
  out.resize(static_cast<size_t>(end - out.data()));
}

FindData::FindData(TextLineWriter& out, std::string_view link_start)
    : out_(out), link_start_(link_start) {
  std::string& line = out_.LineBuffer();
  line += "dovfind.cp437(\"";
  for (int byte = 128; byte < 256; ++byte) {
    AppendUnicodeEscape(Cp437CodePoint(static_cast<unsigned char>(byte)), line);
  }
  line += "\");";
  out_.EndLine();
}

// EndDirectory must have closed the directory before: a record still open here is dropped, and if
// it brought a new link, later link numbers would count an href that was never written.
void FindData::BeginDirectory(int64_t page_number, std::string_view description,
                              std::string_view conference) {
  page_number_ = page_number;
  description_.assign(description);
  conference_.assign(conference);
  directory_open_ = false;
  record_open_ = false;
  // With -2 instead of -1, a first record whose day is -1 still differs from it and writes its
  // "-".
  last_day_ = -2;
  last_link_ = kNoLink;
}

void FindData::Line(const ListingLine& line, std::string_view location, int32_t location_record) {
  if (record_open_ && !line.entry) {
    if (const std::optional<std::string_view> more = ContinuationText(line.text)) {
      // An empty continuation adds nothing but keeps the record open for the lines after it.
      if (!more->empty()) {
        char* pen = RecordRoom(1 + JavaScriptTextRoom(more->size()));
        if (!description_empty_) *pen++ = ' ';
        record_size_ = static_cast<size_t>(WriteJavaScriptText(pen, *more, true) - record_.data());
        description_empty_ = false;
      }
      return;
    }
  }
  EndRecord();
  if (line.names_a_file) Hold(line, location, location_record);
}

// The record is written into record_ as the line is cut; its description stays open, for
// continuation lines, until the next line shows that it ends, and the record goes out whole.
void FindData::Hold(const ListingLine& listing, std::string_view location,
                    int32_t location_record) {
  const EntryCut& entry = *listing.entry;
  if (!directory_open_) OpenDirectory();
  // The fields are read where the line is, not from a copy: a line's bytes just copied, read
  // back at once, cost a --find run 3%.
  const std::string_view size = TrimBlanks(entry.size);
  const std::string_view date_text = TrimBlanks(entry.date);
  const std::string_view name = TrimTrailingBlanks(entry.name_field);
  const std::string_view description = TrimBlanks(entry.description);
  // Between the fields go four "|" and a day of at most 13 digits.
  record_size_ = 0;
  char* pen = RecordRoom(
      JavaScriptTextRoom(size.size() + date_text.size() + name.size() + description.size()) + 4 +
      13);
  pen = WriteJavaScriptText(pen, size, true);
  *pen++ = '|';
  const int64_t day = listing.day;
  // A date text of 05-31-95 that agrees with listing.date leaves this field empty, since the day
  // field is enough to make it again. The date is read only when the day is not negative, so such
  // a line must have one.
  if (day < 0 || !IsWrittenAsUsual(date_text, *listing.date))
    pen = WriteJavaScriptText(pen, date_text, true);
  *pen++ = '|';
  if (day != last_day_) {
    pen = day < 0 ? Put(pen, '-') : WriteBase36(pen, day);
    last_day_ = day;
  }
  *pen++ = '|';
  pen = WriteJavaScriptText(pen, name, true);
  *pen++ = '|';
  pen = WriteJavaScriptText(pen, description, true);
  record_size_ = static_cast<size_t>(pen - record_.data());
  description_empty_ = description.empty();
  record_open_ = true;
  // The link is numbered now, while its path is at hand; its field follows the description.
  link_ = kNoLink;
  if (!location.empty()) {
    const auto [number, added] = LinkNumber(location, location_record);
    link_ = number;
    link_added_ = added;
    if (added) {
      href_ = link_start_;
      AppendHrefAsRead(location, href_);
    }
  }
}

std::pair<uint32_t, bool> FindData::LinkNumber(std::string_view location, int32_t location_record) {
  if (location_record < 0) return path_numbers_.Number(location);
  const auto record = static_cast<size_t>(location_record);
  // Entries hold the link number plus one, so the zeros that resize adds mean "not numbered yet".
  // A known record skips the hashing, which relies on a record number standing for the same
  // location throughout.
  if (record >= record_links_.size()) record_links_.resize(record + 1);
  if (record_links_[record] != 0) return {record_links_[record] - 1, false};
  const std::pair<uint32_t, bool> number = path_numbers_.Number(location);
  record_links_[record] = number.first + 1;
  return number;
}

// The pointer starts at record_size_, and a resize may move the buffer: set record_size_ and ask
// again before writing more, rather than keep an older pointer.
char* FindData::RecordRoom(size_t bytes) {
  if (record_.size() < record_size_ + bytes) record_.resize(record_size_ + bytes);
  return record_.data() + record_size_;
}

// If a directory's records have no link, a new link A, A again, none and A once more, the fields
// are empty, "+A", empty, "-" and A's number. Numbers run on across directories, so a later one
// can refer to an earlier href.
char* FindData::WriteLinkField(char* pen) {
  if (link_ == last_link_) return pen;
  last_link_ = link_;
  if (link_ == kNoLink) return Put(pen, '-');
  if (link_added_) return WriteJavaScriptText(Put(pen, '+'), href_, true);
  return std::to_chars(pen, pen + 20, link_).ptr;
}

void FindData::EndRecord() {
  if (!record_open_) return;
  record_open_ = false;
  // Two "|" around a "+" and the href, or a number of at most 20 digits.
  char* pen = RecordRoom(JavaScriptTextRoom(href_.size()) + 23);
  pen = Put(WriteLinkField(Put(pen, '|')), '|');
  ++files_;
  out_.Write(std::string_view(record_.data(), static_cast<size_t>(pen - record_.data())));
}

// The last string literal is left open on purpose: records go into it until EndDirectory writes
// the closing quote.
void FindData::OpenDirectory() {
  directory_open_ = true;
  std::string& out = out_.LineBuffer();
  out += "dovfind.d(";
  out += std::to_string(page_number_);
  out += ",\"";
  AppendJavaScriptText(description_, false, out);
  out += "\",\"";
  AppendJavaScriptText(conference_, false, out);
  out += "\",\"";
}

void FindData::EndDirectory() {
  EndRecord();
  // A directory without files still gets its call, with an empty last string.
  if (!directory_open_) OpenDirectory();
  directory_open_ = false;
  out_.LineBuffer() += "\");";
  out_.EndLine();
}

void FindData::Finish() { out_.WriteLine("dovfind.done(" + std::to_string(files_) + ");"); }

uint64_t FindData::PathNumbers::Hash(std::string_view path) {
  // Eight bytes at a time: a path is some 30 bytes, and this runs for every linked file.
  uint64_t hash = path.size() * 0x9E3779B97F4A7C15ULL;
  size_t at = 0;
  for (; at + 8 <= path.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, path.data() + at, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, path.data() + at, path.size() - at);
  hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ULL;
  return hash ^ (hash >> 29);
}

// Probes from the hash's slot onward until it meets the path or an empty slot, where the path is
// added with the next number. Slots hold the number plus one, 0 meaning empty. The mask works only
// while the slot count is a power of two, which doubling keeps.
std::pair<uint32_t, bool> FindData::PathNumbers::Number(std::string_view path) {
  const uint64_t hash = Hash(path);
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.number == 0) {
      paths_.append(path);
      ends_.push_back(paths_.size());
      slot = {hash, static_cast<uint32_t>(ends_.size())};
      // Growing beyond half full keeps empty slots in the table, without which the search for a
      // new path would not end.
      if (2 * ends_.size() > slots_.size()) Grow();
      return {static_cast<uint32_t>(ends_.size() - 1), true};
    }
    if (slot.hash == hash && Path(slot.number - 1) == path) return {slot.number - 1, false};
  }
}

std::string_view FindData::PathNumbers::Path(uint32_t number) const {
  // Paths lie end to end: after two of 4 and 5 bytes ends_ is 4, 9, and path 1 is the 5 bytes from
  // 4.
  const size_t start = number == 0 ? 0 : ends_[number - 1];
  return std::string_view(paths_).substr(start, ends_[number] - start);
}

void FindData::PathNumbers::Grow() {
  std::vector<Slot> slots(2 * slots_.size());
  const size_t mask = slots.size() - 1;
  // The stored hashes are used again, and as the paths are all different, finding an empty slot is
  // enough.
  for (const Slot& slot : slots_) {
    if (slot.number == 0) continue;
    size_t at = slot.hash & mask;
    while (slots[at].number != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_ = std::move(slots);
}

}  // namespace listora
