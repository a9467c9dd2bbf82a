/*
 * Keeps each distinct name once, in the order first added, in an open-addressing table whose slots
 * hold the name bytes and a number into a list of path records. Add first tries one bit per index
 * slot to pass over repeats cheaply; AddToTable then decides by hash and bytes. The order list
 * holds slot positions, so Grow must rewrite it whenever the table moves.
 */
#include "html/linked_files.h"

#include <algorithm>
#include <cstring>

#include "text/text_rules.h"

namespace listora {
namespace {

constexpr size_t kPathNumbers = 65536;
constexpr size_t kFirstSlots = 1024;

}  // namespace

uint32_t LinkedFiles::RecordNumber(uint16_t path_number, std::string_view directory,
                                   std::string_view link_path) {
  if (record_of_path_number_.empty()) record_of_path_number_.assign(kPathNumbers, -1);
  int32_t& record = record_of_path_number_[path_number];
  // A path number without a record holds -1. The number returned is one above the index, since 0
  // in a slot means free.
  if (record < 0) {
    record = static_cast<int32_t>(records_.size());
    records_.push_back({std::string(directory), std::string(link_path)});
  }
  return static_cast<uint32_t>(record) + 1;
}

bool LinkedFiles::SpelledAsItsKey(const IndexProbe& probe, std::string_view name) {
  const std::string_view key(probe.key.data(), probe.key.size());
  const std::string_view base = TrimTrailingBlanks(key.substr(0, 8));
  const std::string_view extension = key.substr(8);
  // The size is compared first, which keeps name[base.size()] in range. Base A and extension ZIP
  // need exactly 1 + 1 + 3 = 5 bytes.
  return !base.empty() && name.size() == base.size() + 1 + extension.size() &&
         name.starts_with(base) && name[base.size()] == '.' && name.ends_with(extension);
}

void LinkedFiles::Add(const IndexProbe& probe, uint32_t name_slot, uint16_t path_number,
                      std::string_view directory, std::string_view link_path,
                      std::string_view name) {
  // The bit stands for one spelling only, so a.zip must not be judged by the bit of A.ZIP.
  if (name_slot == kNoSlot || !SpelledAsItsKey(probe, name)) {
    AddToTable(probe.hash, path_number, directory, link_path, name);
    return;
  }
  const size_t word = name_slot / 64;
  const uint64_t bit = uint64_t{1} << (name_slot % 64);
  if (word >= key_spelling_taken_.size()) key_spelling_taken_.resize(word + 1);
  if ((key_spelling_taken_[word] & bit) != 0) return;
  key_spelling_taken_[word] |= bit;
  AddToTable(probe.hash, path_number, directory, link_path, name);
}

void LinkedFiles::AddToTable(uint64_t key_hash, uint16_t path_number, std::string_view directory,
                             std::string_view link_path, std::string_view name) {
  Slot taken;
  taken.key_hash = key_hash;
  taken.size = static_cast<uint8_t>(std::min(name.size(), kNameBytes));
  std::memcpy(taken.name.data(), name.data(), taken.size);
  // At most half the slots are ever held, so the probe below is sure to meet a free one. With
  // 1,024 slots, a call that finds 512 names held grows the table first.
  if (2 * (order_.size() + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t slot = key_hash & mask;; slot = (slot + 1) & mask) {
    Slot& held = slots_[slot];
    if (held.record == 0) {
      taken.record = RecordNumber(path_number, directory, link_path);
      held = taken;
      order_.push_back(static_cast<uint32_t>(slot));
      return;
    }
    if (held.key_hash == key_hash && held.size == taken.size && held.name == taken.name) return;
  }
}

std::string_view LinkedFiles::NameOf(size_t file) const {
  const Slot& slot = slots_[order_[file]];
  return std::string_view(slot.name.data(), slot.size);
}

void LinkedFiles::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : 2 * old.size(), Slot{});
  const size_t mask = slots_.size() - 1;
  // Positions change in place, so each file keeps its number. The held names are all distinct, so
  // only a free slot is sought.
  for (uint32_t& position : order_) {
    const Slot& moving = old[position];
    size_t slot = moving.key_hash & mask;
    while (slots_[slot].record != 0) slot = (slot + 1) & mask;
    slots_[slot] = moving;
    position = static_cast<uint32_t>(slot);
  }
}

}  // namespace listora
