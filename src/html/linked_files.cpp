#include "html/linked_files.h"

namespace listora {
namespace {

constexpr size_t kPathNumbers = 65536;
constexpr size_t kFirstSlots = 1024;

}  // namespace

uint32_t LinkedFiles::RecordNumber(uint16_t path_number, std::string_view directory,
                                   std::string_view link_path) {
  if (record_of_path_number_.empty()) record_of_path_number_.assign(kPathNumbers, -1);
  int32_t& record = record_of_path_number_[path_number];
  if (record < 0) {
    record = static_cast<int32_t>(records_.size());
    records_.push_back({std::string(directory), std::string(link_path)});
  }
  return static_cast<uint32_t>(record);
}

// FNV-1a over the record number and the name: names are at most 12 bytes.
uint64_t LinkedFiles::Hash(uint32_t record, std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325ULL ^ record;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  return hash ^ (hash >> 29);
}

void LinkedFiles::Add(uint16_t path_number, std::string_view directory, std::string_view link_path,
                      std::string_view name) {
  const uint32_t record = RecordNumber(path_number, directory, link_path);
  if (2 * (names_.size() + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t slot = Hash(record, name) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) {
      names_.push_back({record, std::string(name)});
      slots_[slot] = static_cast<uint32_t>(names_.size());
      return;
    }
    const Name& held = names_[slots_[slot] - 1];
    if (held.record == record && held.name == name) return;
  }
}

void LinkedFiles::Grow() {
  slots_.assign(slots_.empty() ? kFirstSlots : 2 * slots_.size(), 0);
  const size_t mask = slots_.size() - 1;
  for (size_t position = 0; position < names_.size(); ++position) {
    size_t slot = Hash(names_[position].record, names_[position].name) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(position + 1);
  }
}

}  // namespace listora
