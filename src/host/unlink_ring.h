#ifndef LISTORA_HOST_UNLINK_RING_H_
#define LISTORA_HOST_UNLINK_RING_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace listora {

// Removes a batch of distinct entries, each as unlink(2) does, through one io_uring ring of the
// kernel: the removals are handed over together and the kernel carries them out side by side, so
// that removals which wait on the disk (a file system that discards the blocks it frees at once, as
// ext4 mounted with "discard" does for every page of the night before) wait together instead of
// one after another. The calling thread stays the program's only one: it waits for all of them.
// Returns each entry's errno (0 for removed), in the order of `paths`, or nothing where the
// kernel offers no ring (too old, switched off, refused by a filter): the caller then removes
// them one by one. An entry the kernel cannot remove through the ring is removed by unlink(2).
std::optional<std::vector<int>> UnlinkTogether(std::span<const std::string> paths);

}  // namespace listora

#endif  // LISTORA_HOST_UNLINK_RING_H_
