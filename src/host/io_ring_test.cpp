#include "host/io_ring.h"

#include <fcntl.h>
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

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The same entries in two folders: one emptied through the ring, one by unlink(2) in turn.
// Each entry must come out with the same error and the folders alike; more entries than the
// ring holds at once, so that it is refilled as removals complete.
TEST(IoRingTest, RemovesAsUnlinkDoesEntryByEntry) {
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
    EXPECT_EQ(NamesIn(folder->path()), (std::vector<std::string>{"sub", "target"}));
  }
}

// The same links made in two pairs of folders, through the ring and by symlinkat(2) in turn:
// the same error for each and the same links, more than the ring holds at once and spread over
// two folders held open, among them names that are taken and a target of the longest kind.
TEST(IoRingTest, MakesLinksAsSymlinkatDoesLinkByLink) {
  TempFolder ring_folder;
  TempFolder plain_folder;
  for (const TempFolder* folder : {&ring_folder, &plain_folder}) {
    for (const char* name : {"a", "b"}) folder->MakeFolder(name);
    folder->Put("a/taken", "a file");
    folder->MakeFolder("b/sub");
  }
  std::vector<std::string> names;
  std::vector<std::string> targets;
  for (int n = 0; n < 600; ++n) {
    names.push_back("L" + std::to_string(n) + ".ZIP");
    targets.push_back("/srv/bbs/c/PCB/FILES/" + std::string(n % 7 == 0 ? 200 : 10, 'x') + "/" +
                      names.back());
  }
  names.insert(names.end(), {"taken", "sub", "taken"});
  targets.insert(targets.end(), {"/t1", "/t2", "/t3"});
  const auto links_in = [&](const TempFolder& folder, std::vector<int>& handles) {
    for (const char* name : {"a", "b"}) {
      handles.push_back(open(folder.HostPath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    std::vector<LinkToMake> links;
    for (size_t k = 0; k < names.size(); ++k) {
      // "taken" twice, once in each folder: a file in a, a link made just before in b.
      const bool in_a = k < 300 || k == names.size() - 3;
      links.push_back(LinkToMake{handles[in_a ? 0 : 1], &names[k], &targets[k]});
    }
    return links;
  };
  std::vector<int> ring_handles;
  std::vector<int> plain_handles;
  const std::vector<LinkToMake> ring_links = links_in(ring_folder, ring_handles);
  const std::vector<LinkToMake> plain_links = links_in(plain_folder, plain_handles);
  // The ring carries its calls out side by side: the second "taken" of b stands in a batch of
  // its own so that the order between the two is kept.
  const std::span<const LinkToMake> all(ring_links);
  const std::optional<std::vector<int>> first = MakeLinksTogether(all.first(all.size() - 1));
  if (!first) GTEST_SKIP() << "this kernel gives the program no io_uring ring";
  const std::optional<std::vector<int>> last = MakeLinksTogether(all.last(1));
  ASSERT_TRUE(last.has_value());
  std::vector<int> ring_errors = *first;
  ring_errors.push_back(last->front());
  std::vector<int> plain_errors;
  for (const LinkToMake& link : plain_links) {
    plain_errors.push_back(
        symlinkat(link.target->c_str(), link.folder, link.name->c_str()) == 0 ? 0 : errno);
  }
  for (const int handle : ring_handles) close(handle);
  for (const int handle : plain_handles) close(handle);
  EXPECT_EQ(ring_errors, plain_errors);
  EXPECT_EQ(plain_errors[600], EEXIST);  // a file has the name
  EXPECT_EQ(plain_errors[601], EEXIST);  // a folder has it
  EXPECT_EQ(std::count(plain_errors.begin(), plain_errors.end(), 0), 601);
  for (const char* name : {"a", "b"}) {
    EXPECT_EQ(NamesIn(ring_folder.HostPath(name)), NamesIn(plain_folder.HostPath(name)));
  }
  for (size_t k = 0; k < 600; ++k) {
    const std::string folder = k < 300 ? "a/" : "b/";
    EXPECT_EQ(std::filesystem::read_symlink(ring_folder.HostPath(folder + names[k])).string(),
              targets[k]);
  }
}

TEST(IoRingTest, AnEmptyBatchDoesNothing) {
  const std::optional<std::vector<int>> removed = UnlinkTogether({});
  ASSERT_TRUE(removed.has_value());
  EXPECT_TRUE(removed->empty());
  const std::optional<std::vector<int>> made = MakeLinksTogether({});
  ASSERT_TRUE(made.has_value());
  EXPECT_TRUE(made->empty());
}

}  // namespace
}  // namespace listora
