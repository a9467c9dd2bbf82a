#include "base/file_role.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace listora {
namespace {

// Every role: the enumerations run from 0 to their last role.
constexpr int kReadRoles = static_cast<int>(ReadRole::kContents) + 1;
constexpr int kWriteRoles = static_cast<int>(WriteRole::kFeed) + 1;

// Each statement that can fail has a failure point of its own, so no two file operations in the
// table share one: only the debug log, opened twice, writes and closes at the same points
// whichever way it was opened.
TEST(FailurePointsOfTest, NoTwoOperationsShareAFailurePoint) {
  std::map<FailurePoint, std::string> seen;
  const auto place = [&](FailurePoint point, const std::string& where) {
    if (point == FailurePoint{}) return;
    const auto [known, placed] = seen.emplace(point, where);
    EXPECT_TRUE(placed) << where << " shares point " << static_cast<int>(point) << " with "
                        << known->second;
  };
  for (int role = 0; role < kReadRoles; ++role) {
    const ReadPoints points = FailurePointsOf(static_cast<ReadRole>(role));
    const std::string where = "read role " + std::to_string(role);
    place(points.open, where + " open");
    place(points.read, where + " read");
    place(points.length, where + " length");
  }
  for (int role = 0; role < kWriteRoles; ++role) {
    const WritePoints points = FailurePointsOf(static_cast<WriteRole>(role));
    const std::string where = "write role " + std::to_string(role);
    place(points.open, where + " open");
    if (static_cast<WriteRole>(role) == WriteRole::kReopenedDebugLog) continue;
    place(points.write, where + " write");
    place(points.close, where + " close");
  }
  const WritePoints created = FailurePointsOf(WriteRole::kDebugLog);
  const WritePoints reopened = FailurePointsOf(WriteRole::kReopenedDebugLog);
  EXPECT_EQ(reopened.write, created.write);
  EXPECT_EQ(reopened.close, created.close);
}

// Every file is opened, and every file written is written and closed; every file read is read
// at a point of its own but CNAMES.@@@, whose fields are read each by a statement of its own.
TEST(FailurePointsOfTest, EveryRoleHasThePointsOfWhatIsDoneToItsFile) {
  for (int role = 0; role < kReadRoles; ++role) {
    SCOPED_TRACE("read role " + std::to_string(role));
    const ReadPoints points = FailurePointsOf(static_cast<ReadRole>(role));
    EXPECT_NE(points.open, FailurePoint{});
    if (static_cast<ReadRole>(role) != ReadRole::kConferenceNames) {
      EXPECT_NE(points.read, FailurePoint{});
    }
  }
  for (int role = 0; role < kWriteRoles; ++role) {
    SCOPED_TRACE("write role " + std::to_string(role));
    const WritePoints points = FailurePointsOf(static_cast<WriteRole>(role));
    EXPECT_NE(points.open, FailurePoint{});
    EXPECT_NE(points.write, FailurePoint{});
    EXPECT_NE(points.close, FailurePoint{});
  }
}

}  // namespace
}  // namespace listora
