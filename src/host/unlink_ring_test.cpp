#include "host/unlink_ring.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;

// The same entries in two folders: one emptied through the ring, one by unlink(2) in turn.
// Each entry must come out with the same error and the folders alike; more entries than the
// ring holds at once, so that it is refilled as removals complete.
TEST(UnlinkRingTest, RemovesAsUnlinkDoesEntryByEntry) {
  TempFolder ring_folder;
  TempFolder plain_folder;
  std::vector<std::string> names;
  for (const TempFolder* folder : {&ring_folder, &plain_folder}) {
    for (int n = 0; n < 700; ++n) folder->Put("f" + std::to_string(n) + ".HTM", "a page");
    folder->Put("target", "what the link points to");
    folder->MakeFolder("sub");
    ASSERT_EQ(symlink("target", folder->HostPath("link").c_str()), 0);
  }
  for (int n = 0; n < 700; ++n) names.push_back("f" + std::to_string(n) + ".HTM");
  for (const char* name : {"link", "sub", "missing", "sub/none"}) names.push_back(name);

  std::vector<std::string> ring_paths;
  std::vector<int> plain_errors;
  for (const std::string& name : names) {
    ring_paths.push_back(ring_folder.HostPath(name));
    plain_errors.push_back(unlink(plain_folder.HostPath(name).c_str()) == 0 ? 0 : errno);
  }
  const std::optional<std::vector<int>> ring_errors = UnlinkTogether(ring_paths);
  if (!ring_errors) GTEST_SKIP() << "this kernel gives the program no io_uring ring";
  EXPECT_EQ(*ring_errors, plain_errors);
  EXPECT_EQ(plain_errors[700], 0);       // the link itself
  EXPECT_EQ(plain_errors[701], EISDIR);  // a folder is no entry to unlink
  EXPECT_EQ(plain_errors[702], ENOENT);  // missing
  EXPECT_EQ(plain_errors[703], ENOENT);  // in a folder that has no such entry
  for (const TempFolder* folder : {&ring_folder, &plain_folder}) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder->path())) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"sub", "target"}));
  }
}

TEST(UnlinkRingTest, AnEmptyBatchRemovesNothing) {
  const std::optional<std::vector<int>> errors = UnlinkTogether({});
  ASSERT_TRUE(errors.has_value());
  EXPECT_TRUE(errors->empty());
}

}  // namespace
}  // namespace listora
