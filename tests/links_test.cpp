// Links and other entries that are no regular files, standing where the run writes its files,
// and hard links (further names of a file elsewhere): each is replaced by a regular file of its
// own (or removed with the work file it stands for), and what a link points to, or the file
// under its other name, is never written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"
#include "html_fixtures.h"

namespace listora_test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrecious = "precious\r\n";
constexpr std::string_view kUrl = "http://www.example.com/files/";

// One conference with one directory holding one indexed file, linked in URL mode, selected by
// a list (so that clist.$$$ is written) and with the debug log on.
Board UrlBoard() {
  Board board;
  board.config.link_mode = "URL";
  board.config.conf_select = "1";
  board.config.debug_switch = "DEBUG ON";
  board.conferences.push_back({"ONE", "C:\\PCB\\ONE.LST", ""});
  board.index = FileLocationIndex({{"README.TXT", "C:\\FILES\\"}});
  return board;
}

std::string NamePiece() {
  return LinkedName(std::string(kUrl) + "C/FILES/README.TXT", "README.TXT");
}

std::string ExpectedPage() {
  const std::string name_line = "=" + Blanks(33) + "TEST BOARD" + Blanks(34) + "=";
  return CrLf(Join({PageHeader(name_line, DescriptionLine(18, "ONE", 19), false),
                    {NamePiece() + EntryFields(2, "       12", " 01-01-95", "Read me")}}));
}

std::string ExpectedIndex() {
  return CrLf(Join({IndexHead(24, "TEST BOARD"),
                    IndexRow("ONE", "http://www.example.com/DERIR1.HTM", "ONE"), IndexEnd()}));
}

std::string ExpectedLog(const Board& board) {
  const std::string contents = PadTo("ONE", 69) + PadTo("1", 10) + "ONE";
  return CrLf(Join({{"====== listora.cfg ======"},
                    board.config.Lines(),
                    {"",
                     "====== clist.$$$======",
                     "1",
                     "",
                     "====== Conference Groups ======",
                     " 1 ",
                     "",
                     "====== PCBOARD DAT VARIABLES ======",
                     "GenDir$= ",
                     "BBSName$= TEST BOARD",
                     "Cnames$= C:\\PCB\\CNAMES",
                     "",
                     "====== Number of Conferences ======",
                     "NumOfConferences=  1",
                     "",
                     "====== dirlist.$$$ ======",
                     PadTo("C:\\FILES\\ONE.TXT", 39) + PadTo("ONE", 40) + "ONE",
                     Blanks(79),
                     "",
                     "====== File text listings being processed ======",
                     "C:\\FILES\\ONE.TXT - C:\\WEB\\DERIR1.HTM",
                     "",
                     "====== CONTENTS PAGE ======",
                     contents,
                     "",
                     "====== PCBOARD.DAT ======",
                     "Lines in file: 94",
                     "Line 31: C:\\PCB\\CNAMES",
                     "Line 94: TEST BOARD"}}));
}

// What stands at a path without following a final link: "regular", "link", "other", or
// nothing.
std::optional<std::string> EntryAt(const TempFolder& folder, std::string_view relative) {
  struct stat info;
  if (lstat((folder.path() + "/" + std::string(relative)).c_str(), &info) != 0) {
    return std::nullopt;
  }
  if (S_ISREG(info.st_mode)) return "regular";
  if (S_ISLNK(info.st_mode)) return "link";
  return "other";
}

struct LinkCase {
  std::string name;
  std::string entry;  // where the entry stands before the run, relative to the run's folder
  std::function<void(const TempFolder&, const std::string& path)> put;
  // What the run leaves at that place: a regular file (then compared with its expected
  // bytes), or nothing.
  bool regular_after;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

void LinkTo(const std::string& target, const std::string& path) {
  fs::create_symlink(target, path);
}

class LinksTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinksTest, AreReplacedNeverWrittenThrough) {
  const LinkCase& c = GetParam();
  TempFolder folder;
  const Board board = UrlBoard();
  board.Write(folder);
  folder.Put(HostPathOf("C:\\PCB\\ONE.LST"), DirListFile({{"C:\\FILES\\ONE.TXT", "One"}}));
  folder.Put(HostPathOf("C:\\FILES\\ONE.TXT"),
             EntryLine("README.TXT", "       12", " 01-01-95", "Read me") + "\r\n");
  folder.Put("outside/target", kPrecious);
  folder.Put("outside/pages/keep.htm", kPrecious);
  c.put(folder, folder.path() + "/" + c.entry);

  const RunResult run = RunListora(folder.path());

  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(folder.Get("outside/target"), kPrecious);
  EXPECT_EQ(folder.Get("outside/pages/keep.htm"), kPrecious);
  EXPECT_FALSE(folder.Exists("outside/none"));
  EXPECT_EQ(EntryAt(folder, c.entry),
            c.regular_after ? std::optional<std::string>("regular") : std::nullopt);
  const std::string web = HostPathOf("C:\\WEB");
  const std::string index = fs::exists(folder.path() + "/" + web + "/DOVORA.HTM")
                                ? web + "/DOVORA.HTM"
                                : web + "/dovora.htm";
  EXPECT_EQ(folder.Get(web + "/DERIR1.HTM"), ExpectedPage());
  EXPECT_EQ(folder.Get(index), ExpectedIndex());
  EXPECT_EQ(folder.Get("listora.x"), NamePiece());
  EXPECT_EQ(folder.Get("debug.htm"), ExpectedLog(board));
  for (const char* removed : {"clist.$$$", "dirlist.$$$", "contents.$$$"}) {
    EXPECT_EQ(EntryAt(folder, removed), std::nullopt) << removed;
  }
  EXPECT_EQ(EntryAt(folder, web + "/listora.tmp"), std::nullopt);
}

// Links to the precious file outside, unless the case says otherwise.
const auto kLinkToTarget = [](const TempFolder& folder, const std::string& path) {
  LinkTo(folder.path() + "/outside/target", path);
};

// Another name of the precious file outside.
const auto kHardLinkToTarget = [](const TempFolder& folder, const std::string& path) {
  fs::create_hard_link(folder.path() + "/outside/target", path);
};

INSTANTIATE_TEST_SUITE_P(
    Entries, LinksTest,
    testing::Values(LinkCase{"SelectionFile", "clist.$$$", kLinkToTarget, false},
                    LinkCase{"DirectoryList", "dirlist.$$$", kLinkToTarget, false},
                    LinkCase{"ContentsFile", "contents.$$$", kLinkToTarget, false},
                    LinkCase{"DebugLog", "debug.htm", kLinkToTarget, true},
                    LinkCase{"SideFile", "listora.x", kLinkToTarget, true},
                    // The old index page goes; the link that matches its name in another letter
                    // case is then the index page's name, and is replaced.
                    LinkCase{"IndexPageInAnotherCase", "drive_c/web/DOVORA.HTM",
                             [](const TempFolder& folder, const std::string& path) {
                               folder.Put("drive_c/web/dovora.htm", "old index\r\n");
                               LinkTo(folder.path() + "/outside/target", path);
                             },
                             true},
                    // A link to a folder is no old page to remove, but the new page replaces it.
                    LinkCase{"PageLinkedToAFolder", "drive_c/web/DERIR1.HTM",
                             [](const TempFolder& folder, const std::string& path) {
                               LinkTo(folder.path() + "/outside/pages", path);
                             },
                             true},
                    LinkCase{"TemporaryPage", "drive_c/web/listora.tmp", kLinkToTarget, false},
                    LinkCase{"LinkToNothing", "debug.htm",
                             [](const TempFolder& folder, const std::string& path) {
                               LinkTo(folder.path() + "/outside/none", path);
                             },
                             true},
                    LinkCase{"FifoAsWorkFile", "contents.$$$",
                             [](const TempFolder&, const std::string& path) {
                               mkfifo(path.c_str(), 0666);
                             },
                             false},
                    // The files written in place (listora.x, the log reopened to append) and
                    // the work files, each as another name of the precious file.
                    LinkCase{"HardLinkedSideFile", "listora.x", kHardLinkToTarget, true},
                    LinkCase{"HardLinkedDebugLog", "debug.htm", kHardLinkToTarget, true},
                    LinkCase{"HardLinkedSelectionFile", "clist.$$$", kHardLinkToTarget, false},
                    LinkCase{"HardLinkedDirectoryList", "dirlist.$$$", kHardLinkToTarget, false},
                    LinkCase{"HardLinkedContentsFile", "contents.$$$", kHardLinkToTarget, false}),
    [](const testing::TestParamInfo<LinkCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace listora_test
