/*
 * Builds and recognises temporary names from the same two constants, so that both directions
 * change together.
 */
#include "host/temporary_name.h"

namespace listora {
namespace {

constexpr std::string_view kStart = "listora";
constexpr std::string_view kEnd = ".tmp";

}  // namespace

std::string TemporaryName(int slot) {
  std::string name(kStart);
  if (slot != 0) name += std::to_string(slot);
  return name.append(kEnd);
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() < kStart.size() + kEnd.size()) return false;
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  const std::string_view slot =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  // "listora.tmp" leaves an empty slot, which passes as having no non-digit; "listora-link.tmp"
  // leaves "-link" and fails.
  return slot.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace listora
