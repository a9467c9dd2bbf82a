#ifndef LISTORA_HOST_RING_BATCH_H_
#define LISTORA_HOST_RING_BATCH_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace listora {

// Carries out `count` calls through `ring`, as many in flight as it holds: `queue(ring, k)`
// queues call k, and `plain(k)` makes it the plain way, giving its errno. The ring offers
// capacity(); Submit(wanted), handing over what is queued and waiting for `wanted` completions,
// false when the kernel refuses to take more; queued(), the calls queued and not yet taken;
// Wait(), waiting for a completion, false when it cannot; and Reap(done), calling
// done(tag, result) for every completion in and giving their count.
//
// Returns every call's errno in order, or nothing when the ring takes none of them. A call the
// ring does not know (EINVAL, which none of these calls gives otherwise) is made the plain way;
// once the ring refuses to take more, the calls it never took are made the plain way, and a
// call it took whose end it never tells may or may not have been carried out: EIO.
template <typename Ring, typename Queue, typename Plain>
std::optional<std::vector<int>> RunTogether(Ring& ring, size_t count, Queue queue, Plain plain) {
  constexpr int kNotKnown = -1;
  std::vector<int> errors(count, kNotKnown);
  size_t next = 0;       // the first call not yet queued
  size_t completed = 0;  // the calls whose end is known
  const auto done = [&](uint64_t tag, int result) {
    errors[tag] = result == -EINVAL ? plain(static_cast<size_t>(tag)) : -result;
  };
  while (completed < count) {
    while (next < count && next - completed < ring.capacity()) {
      queue(ring, next);
      ++next;
    }
    const bool taken = ring.Submit(1);
    const size_t handed = next - ring.queued();  // the calls the kernel took
    if (!taken) {
      if (handed == 0) return std::nullopt;
      completed += ring.Reap(done);
      while (completed < handed && ring.Wait()) completed += ring.Reap(done);
      for (size_t k = 0; k < handed; ++k) {
        if (errors[k] == kNotKnown) errors[k] = EIO;
      }
      for (size_t k = handed; k < count; ++k) errors[k] = plain(k);
      return errors;
    }
    completed += ring.Reap(done);
  }
  return errors;
}

}  // namespace listora

#endif  // LISTORA_HOST_RING_BATCH_H_
