#include "host/io_ring.h"

#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "host/ring_batch.h"

namespace listora {
namespace {

// Enough calls in flight to keep the disk's queue full; the kernel rounds it up to a power
// of two and gives the completion queue twice as many entries.
constexpr unsigned kRingEntries = 256;

unsigned Load(unsigned* at) {
  return std::atomic_ref<unsigned>(*at).load(std::memory_order_acquire);
}
void Store(unsigned* at, unsigned value) {
  std::atomic_ref<unsigned>(*at).store(value, std::memory_order_release);
}

// One io_uring ring, its queues mapped into the program: submissions go in at the tail of the
// submission queue, completions come out at the head of the completion queue. The raw system
// calls keep the program free of any library beyond the C and C++ ones.
class Ring {
 public:
  Ring() = default;
  Ring(const Ring&) = delete;
  Ring& operator=(const Ring&) = delete;
  ~Ring() {
    if (entries_ != MAP_FAILED) munmap(entries_, entries_size_);
    if (queues_ != MAP_FAILED) munmap(queues_, queues_size_);
    if (fd_ >= 0) close(fd_);
  }

  // False when the kernel gives no ring.
  bool Open(unsigned entries) {
    io_uring_params params{};
    fd_ = static_cast<int>(syscall(__NR_io_uring_setup, entries, &params));
    if (fd_ < 0) return false;
    if ((params.features & IORING_FEAT_SINGLE_MMAP) == 0) return false;
    queues_size_ = std::max(params.sq_off.array + params.sq_entries * sizeof(unsigned),
                            params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
    queues_ = mmap(nullptr, queues_size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                   IORING_OFF_SQ_RING);
    entries_size_ = params.sq_entries * sizeof(io_uring_sqe);
    entries_ = mmap(nullptr, entries_size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                    IORING_OFF_SQES);
    if (queues_ == MAP_FAILED || entries_ == MAP_FAILED) return false;
    char* const base = static_cast<char*>(queues_);
    sq_tail_ = reinterpret_cast<unsigned*>(base + params.sq_off.tail);
    sq_mask_ = *reinterpret_cast<unsigned*>(base + params.sq_off.ring_mask);
    sq_array_ = reinterpret_cast<unsigned*>(base + params.sq_off.array);
    cq_head_ = reinterpret_cast<unsigned*>(base + params.cq_off.head);
    cq_tail_ = reinterpret_cast<unsigned*>(base + params.cq_off.tail);
    cq_mask_ = *reinterpret_cast<unsigned*>(base + params.cq_off.ring_mask);
    cqes_ = reinterpret_cast<io_uring_cqe*>(base + params.cq_off.cqes);
    capacity_ = std::min(params.sq_entries, params.cq_entries);
    return true;
  }

  unsigned capacity() const { return capacity_; }
  unsigned queued() const { return queued_; }

  // Queues the removal of `path`, told apart by `tag` when it completes.
  void QueueUnlink(const std::string& path, uint64_t tag) {
    io_uring_sqe& entry = NextEntry(IORING_OP_UNLINKAT, tag);
    entry.fd = AT_FDCWD;
    entry.addr = reinterpret_cast<uintptr_t>(path.c_str());
    Commit();
  }

  // Queues the making of `link`, told apart by `tag` when it completes.
  void QueueLink(const LinkToMake& link, uint64_t tag) {
    io_uring_sqe& entry = NextEntry(IORING_OP_SYMLINKAT, tag);
    entry.fd = link.folder;
    entry.addr = reinterpret_cast<uintptr_t>(link.target->c_str());
    entry.addr2 = reinterpret_cast<uintptr_t>(link.name->c_str());
    Commit();
  }

  // Hands the queued calls over and waits until at least `wanted` completions are in. False
  // when the kernel refuses to take the rest, queued() of them; what it took is carried out.
  bool Submit(unsigned wanted) {
    for (;;) {
      const long taken =
          syscall(__NR_io_uring_enter, fd_, queued_, wanted, IORING_ENTER_GETEVENTS, nullptr, 0);
      if (taken >= 0) {
        queued_ -= static_cast<unsigned>(taken);
        if (queued_ == 0) return true;
        wanted = 0;
        continue;
      }
      if (errno != EINTR && errno != EAGAIN && errno != EBUSY) return false;
    }
  }

  // Waits for the completion of what was handed over, without handing over more.
  bool Wait() {
    for (;;) {
      if (syscall(__NR_io_uring_enter, fd_, 0, 1, IORING_ENTER_GETEVENTS, nullptr, 0) >= 0) {
        return true;
      }
      if (errno != EINTR && errno != EAGAIN && errno != EBUSY) return false;
    }
  }

  // Calls `done(tag, result)` for every completion that is in.
  template <typename Done>
  unsigned Reap(Done done) {
    unsigned head = *cq_head_;
    const unsigned tail = Load(cq_tail_);
    const unsigned count = tail - head;
    for (; head != tail; ++head) {
      const io_uring_cqe& completion = cqes_[head & cq_mask_];
      done(completion.user_data, completion.res);
    }
    Store(cq_head_, head);
    return count;
  }

 private:
  // The entry at the submission queue's tail, cleared, for a call of `opcode`.
  io_uring_sqe& NextEntry(uint8_t opcode, uint64_t tag) {
    const unsigned slot = *sq_tail_ & sq_mask_;
    io_uring_sqe& entry = static_cast<io_uring_sqe*>(entries_)[slot];
    std::memset(&entry, 0, sizeof entry);
    entry.opcode = opcode;
    entry.user_data = tag;
    sq_array_[slot] = slot;
    return entry;
  }
  // Puts the entry at the tail into the queue.
  void Commit() {
    Store(sq_tail_, *sq_tail_ + 1);
    ++queued_;
  }

  int fd_ = -1;
  void* queues_ = MAP_FAILED;
  size_t queues_size_ = 0;
  void* entries_ = MAP_FAILED;
  size_t entries_size_ = 0;
  unsigned* sq_tail_ = nullptr;
  unsigned sq_mask_ = 0;
  unsigned* sq_array_ = nullptr;
  unsigned* cq_head_ = nullptr;
  unsigned* cq_tail_ = nullptr;
  unsigned cq_mask_ = 0;
  io_uring_cqe* cqes_ = nullptr;
  unsigned capacity_ = 0;
  unsigned queued_ = 0;
};

// Carries out `count` calls through a ring of their own (RunTogether), or nothing where the
// kernel gives no ring.
template <typename Queue, typename Plain>
std::optional<std::vector<int>> Together(size_t count, Queue queue, Plain plain) {
  if (count == 0) return std::vector<int>();
  Ring ring;
  if (!ring.Open(static_cast<unsigned>(std::min<size_t>(count, kRingEntries)))) {
    return std::nullopt;
  }
  return RunTogether(ring, count, queue, plain);
}

}  // namespace

std::optional<std::vector<int>> UnlinkTogether(std::span<const std::string> paths) {
  return Together(
      paths.size(), [&](Ring& ring, size_t k) { ring.QueueUnlink(paths[k], k); },
      [&](size_t k) { return unlink(paths[k].c_str()) == 0 ? 0 : errno; });
}

std::optional<std::vector<int>> MakeLinksTogether(std::span<const LinkToMake> links) {
  return Together(
      links.size(), [&](Ring& ring, size_t k) { ring.QueueLink(links[k], k); },
      [&](size_t k) {
        const LinkToMake& link = links[k];
        return symlinkat(link.target->c_str(), link.folder, link.name->c_str()) == 0 ? 0 : errno;
      });
}

}  // namespace listora
