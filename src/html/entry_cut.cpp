/*
 * Cuts a listing line by fixed byte columns and judges its name field through a table built at
 * compile time. The cut fields and the continuation text are string views, so the line's bytes
 * must outlive them.
 */
#include "html/entry_cut.h"

#include <array>
#include <cstdint>

#include "text/text_rules.h"

namespace listora {
namespace {

// What a byte is in a name, as bits, so that a name's bytes are told by or-ing theirs.
constexpr uint8_t kForbidden = 1;
constexpr uint8_t kLetterOrDigit = 2;

constexpr std::array<uint8_t, 256> ClassifyNameBytes() {
  std::array<uint8_t, 256> kinds{};
  // The order of the fills matters: all bytes start forbidden, printable ASCII is cleared, then
  // punctuation and letters overwrite it, so control bytes and box art keep kForbidden.
  kinds.fill(kForbidden);
  for (size_t byte = 32; byte < 127; ++byte) kinds[byte] = 0;
  for (const char c : std::string_view("\"*+,/:;<=>?[\\]| ")) {
    kinds[static_cast<unsigned char>(c)] = kForbidden;
  }
  for (unsigned char c = '0'; c <= '9'; ++c) kinds[c] = kLetterOrDigit;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) kinds[c] = kLetterOrDigit;
  for (unsigned char c = 'a'; c <= 'z'; ++c) kinds[c] = kLetterOrDigit;
  // Code page 437's accented letters (Ç to Ü, á to Ñ) and ß.
  for (size_t byte = 0x80; byte <= 0x9A; ++byte) kinds[byte] = kLetterOrDigit;
  for (size_t byte = 0xA0; byte <= 0xA5; ++byte) kinds[byte] = kLetterOrDigit;
  kinds[0xE1] = kLetterOrDigit;
  return kinds;
}

constexpr std::array<uint8_t, 256> kNameBytes = ClassifyNameBytes();

}  // namespace

std::optional<EntryCut> CutEntry(std::string_view line) {
  if (line.size() < 3 || line[0] == ' ') return std::nullopt;
  return EntryCut{Columns(line, 1, 12), Columns(line, 13, 21), Columns(line, 23, 31),
                  ColumnsFrom(line, 33)};
}

bool NamesAFile(const EntryCut& entry) {
  uint8_t kinds = 0;
  for (const char c : TrimTrailingBlanks(entry.name_field)) {
    kinds |= kNameBytes[static_cast<unsigned char>(c)];
  }
  // Equality demands a letter or digit and no forbidden byte: "A-B" gives 2, "---" gives 0 and
  // "A*B" gives 3. An empty name gives 0 and fails too.
  return kinds == kLetterOrDigit;
}

std::optional<std::string_view> ContinuationText(std::string_view line) {
  constexpr size_t kFirstColumn = 20;
  const size_t first = line.find_first_not_of(' ');
  // The index counts from 0: after 19 blanks the text stands in column 20 and passes, after 18 it
  // does not.
  if (first == std::string_view::npos || first + 1 < kFirstColumn) return std::nullopt;
  std::string_view text = line.substr(first);
  if (text.starts_with('|')) text.remove_prefix(1);
  return TrimBlanks(text);
}

}  // namespace listora
