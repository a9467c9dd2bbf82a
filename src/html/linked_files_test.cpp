#include "html/linked_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pcboard/file_index.h"

namespace listora {
namespace {

std::vector<std::string> Listed(const LinkedFiles& linked) {
  std::vector<std::string> files;
  for (size_t file = 0; file < linked.size(); ++file) {
    const LinkedFiles::Record& record = linked.RecordOf(file);
    files.push_back(record.directory + "|" + record.link_path + "|" +
                    std::string(linked.NameOf(file)));
  }
  return files;
}

// A place for each key, as the index's table gives one to each name: the same for one key,
// another for every other.
class KeySlots {
 public:
  uint32_t SlotOf(const IndexProbe& probe) {
    return slots_
        .try_emplace(std::string(probe.key.data(), probe.key.size()),
                     static_cast<uint32_t>(slots_.size()))
        .first->second;
  }

 private:
  std::map<std::string, uint32_t> slots_;
};

// As the page loop adds a linked line: the name's IndexProbe and its key's slot in the index.
void Add(LinkedFiles& linked, uint16_t path_number, std::string_view directory,
         std::string_view link_path, std::string_view name) {
  static KeySlots slots;
  const IndexProbe probe(name);
  linked.Add(probe, slots.SlotOf(probe), path_number, directory, link_path, name);
}

TEST(LinkedFilesTest, KeepsEachNameOnceInTheOrderFirstLinked) {
  LinkedFiles linked;
  Add(linked, 7, "C:\\FILES\\", "C/FILES/", "A.ZIP");
  Add(linked, 3, "D:\\UP\\", "D/UP/", "B.ZIP");
  // The name as its href has it: another spelling of the same IndexKey is another link.
  Add(linked, 7, "C:\\FILES\\", "C/FILES/", "a.zip");
  Add(linked, 7, "C:\\FILES\\", "C/FILES/", "A.ZIP");
  Add(linked, 3, "D:\\UP\\", "D/UP/", "B.ZIP");
  Add(linked, 65535, "E:\\", "E/", "\x8F.ZIP");
  Add(linked, 3, "D:\\UP\\", "D/UP/", "ABCDEFGH.ZIP");
  EXPECT_EQ(Listed(linked),
            (std::vector<std::string>{"C:\\FILES\\|C/FILES/|A.ZIP", "D:\\UP\\|D/UP/|B.ZIP",
                                      "C:\\FILES\\|C/FILES/|a.zip", "E:\\|E/|\x8F.ZIP",
                                      "D:\\UP\\|D/UP/|ABCDEFGH.ZIP"}));
}

// A name spelled as its key reads is told taken by one bit of its key's slot; every other
// spelling, and every name without a slot, by the table alone: both ways keep the same files.
TEST(LinkedFilesTest, TheKeysSpellingIsToldByItsSlotAsTheTableTellsIt) {
  const std::vector<std::string> names = {
      "A.ZIP",    "a.zip",        "A.ZIP",        "ABCDEFGH.ZIP", "ABCDEFGHZIP", "ABCDEFGH.ZIP",
      "AB C.ZIP", "ABCDEFGHI.ZI", "ABCDEFGHI.ZI", "a.zip",        "#1.ARJ",      "#1.ARJ"};
  LinkedFiles by_slot;
  LinkedFiles by_table;
  KeySlots slots;
  for (const std::string& name : names) {
    const IndexProbe probe(name);
    by_slot.Add(probe, slots.SlotOf(probe), 1, "C:\\", "C/", name);
    by_table.Add(probe, LinkedFiles::kNoSlot, 1, "C:\\", "C/", name);
  }
  EXPECT_EQ(Listed(by_slot), Listed(by_table));
  EXPECT_EQ(Listed(by_slot),
            (std::vector<std::string>{"C:\\|C/|A.ZIP", "C:\\|C/|a.zip", "C:\\|C/|ABCDEFGH.ZIP",
                                      "C:\\|C/|ABCDEFGHZIP", "C:\\|C/|AB C.ZIP",
                                      "C:\\|C/|ABCDEFGHI.ZI", "C:\\|C/|#1.ARJ"}));
}

// The table of names grows past its first size and still finds every name once.
TEST(LinkedFilesTest, HoldsAnIndexFullOfNames) {
  LinkedFiles linked;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 65535; ++n) {
      const std::string folder = std::to_string(n % 2500);
      Add(linked, static_cast<uint16_t>(n % 2500), "C:\\D" + folder + "\\", "C/D" + folder + "/",
          "F" + std::to_string(n) + ".ZIP");
    }
  }
  ASSERT_EQ(linked.size(), 65535u);
  EXPECT_EQ(linked.NameOf(65534), "F65534.ZIP");
  EXPECT_EQ(linked.RecordOf(65534).link_path, "C/D534/");
}

}  // namespace
}  // namespace listora
