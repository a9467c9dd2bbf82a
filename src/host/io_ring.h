#ifndef LISTORA_HOST_IO_RING_H_
#define LISTORA_HOST_IO_RING_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_files.h"

namespace listora {

// Batches of file-system calls carried out through one io_uring ring of the kernel: the calls
// are handed over together and the kernel carries them out side by side, so that calls which
// wait on the disk or the journal (a file system that discards the blocks it frees at once, as
// ext4 mounted with "discard" does; a symbolic link whose target needs a block of its own) wait
// together instead of one after another. The calling thread stays the program's only one: it
// waits for all of them. Each returns every call's errno (0 for done), in the order given, or
// nothing where the kernel offers no ring (too old, switched off, refused by a filter): the
// caller then makes the calls one by one. A call the ring does not know is made the plain way.

// Removes each of the distinct entries `paths` as unlink(2) does.
std::optional<std::vector<int>> UnlinkTogether(std::span<const std::string> paths);

// Makes each of the symbolic links `links` as symlinkat(2) does; their names are distinct.
std::optional<std::vector<int>> MakeLinksTogether(std::span<const LinkToMake> links);

}  // namespace listora

#endif  // LISTORA_HOST_IO_RING_H_
