#include "host/temporary_name.h"

#include <gtest/gtest.h>

namespace listora {
namespace {

TEST(TemporaryNameTest, EachSlotHasANameOfItsOwn) {
  EXPECT_EQ(TemporaryName(0), "listora.tmp");
  EXPECT_EQ(TemporaryName(1), "listora1.tmp");
  EXPECT_EQ(TemporaryName(12), "listora12.tmp");
}

// Only the names of the slots: a file of the operator's that merely looks alike is kept.
TEST(TemporaryNameTest, TellsTheSlotsNamesFromOthers) {
  for (const int slot : {0, 1, 7, 40}) EXPECT_TRUE(IsTemporaryName(TemporaryName(slot))) << slot;
  for (const char* other :
       {"listora.tm", "listora.tmp.txt", "Listora.tmp", "listora.TMP", "listora-link.tmp",
        "listorax.tmp", "xlistora.tmp", "listora.cpy", "listora.x", ""}) {
    EXPECT_FALSE(IsTemporaryName(other)) << other;
  }
}

}  // namespace
}  // namespace listora
