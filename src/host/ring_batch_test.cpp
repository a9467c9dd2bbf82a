#include "host/ring_batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <vector>

namespace listora {
namespace {

// A ring in memory that holds four calls, takes at most `take` of them at each entry into the
// kernel, refuses from its `refuse_at`-th entry on, and ends each call taken with its result
// from `results`, except those from `lost_from` on, whose end it never tells.
class FakeRing {
 public:
  FakeRing(unsigned take, int refuse_at, std::vector<int> results, size_t lost_from = SIZE_MAX)
      : take_(take), refuse_at_(refuse_at), results_(std::move(results)), lost_from_(lost_from) {}

  unsigned capacity() const { return 4; }
  unsigned queued() const { return static_cast<unsigned>(queued_.size()); }
  void Queue(size_t k) { queued_.push_back(k); }

  bool Submit(unsigned /*wanted*/) {
    while (!queued_.empty()) {
      if (++entries_ >= refuse_at_) return false;
      for (unsigned n = 0; n < take_ && !queued_.empty(); ++n) {
        if (queued_.front() < lost_from_) ended_.push_back(queued_.front());
        queued_.pop_front();
      }
    }
    return true;
  }
  bool Wait() { return !ended_.empty(); }
  template <typename Done>
  unsigned Reap(Done done) {
    const auto count = static_cast<unsigned>(ended_.size());
    for (const size_t k : ended_) done(k, -results_[k]);
    ended_.clear();
    return count;
  }

 private:
  unsigned take_;
  int refuse_at_;
  std::vector<int> results_;  // errno of each call
  size_t lost_from_;
  int entries_ = 0;
  std::deque<size_t> queued_;
  std::vector<size_t> ended_;
};

struct Outcome {
  std::optional<std::vector<int>> errors;
  std::vector<int> plain_calls;  // how often each call was made the plain way
};

Outcome CarryOut(FakeRing ring, size_t count) {
  Outcome outcome;
  outcome.plain_calls.assign(count, 0);
  outcome.errors = RunTogether(
      ring, count, [](FakeRing& r, size_t k) { r.Queue(k); },
      [&](size_t k) {
        ++outcome.plain_calls[k];
        return 0;
      });
  return outcome;
}

TEST(RingBatchTest, TakesEveryCallsEndFromTheRing) {
  // Ten calls through a ring of four, two taken at each entry; one the ring does not know.
  const Outcome outcome =
      CarryOut(FakeRing(2, 100, {0, ENOENT, 0, EINVAL, 0, 0, EISDIR, 0, 0, 0}), 10);
  EXPECT_EQ(outcome.errors, (std::vector<int>{0, ENOENT, 0, 0, 0, 0, EISDIR, 0, 0, 0}));
  EXPECT_EQ(outcome.plain_calls, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(RingBatchTest, ARingThatTakesNothingLeavesEveryCallToTheCaller) {
  const Outcome outcome = CarryOut(FakeRing(2, 1, std::vector<int>(5, 0)), 5);
  EXPECT_FALSE(outcome.errors.has_value());
  EXPECT_EQ(outcome.plain_calls, std::vector<int>(5, 0));
}

// The ring takes the first call of a round and then refuses: that call is not made twice (a
// link made twice would fail as standing), and the ones never taken are made the plain way.
TEST(RingBatchTest, CallsTheRingTookAreNotMadeAgainWhenItRefusesTheRest) {
  const Outcome outcome = CarryOut(FakeRing(1, 2, {EEXIST, 0, 0, 0, 0, 0}), 6);
  EXPECT_EQ(outcome.errors, (std::vector<int>{EEXIST, 0, 0, 0, 0, 0}));
  EXPECT_EQ(outcome.plain_calls, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

// Calls taken whose end the ring never tells may or may not be done: a failure, not success.
TEST(RingBatchTest, ACallWhoseEndIsNeverToldFails) {
  const Outcome outcome = CarryOut(FakeRing(2, 2, std::vector<int>(4, 0), 1), 4);
  EXPECT_EQ(outcome.errors, (std::vector<int>{0, EIO, 0, 0}));
  EXPECT_EQ(outcome.plain_calls, (std::vector<int>{0, 0, 1, 1}));
}

}  // namespace
}  // namespace listora
