#include "html/entry_formatter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/memory_file_system_for_test.h"
#include "pcboard/file_index_file_for_test.h"

namespace listora {
namespace {

using test_files::IndexFile;
using test_files::MemoryFileSystem;

constexpr std::string_view kIndexPath = "C:\\PCB\\DLPATH.IDX";

// Three files: README.TXT in C:\BBS\FILES\, TWO.ZIP under a path with two colons, and
// WEIRD.ZIP under a path holding HTML's special characters.
std::string SmallIndex() {
  std::map<int, int> letters;
  for (int k = 1; k <= 26; ++k) letters[k] = k <= 18 ? 0 : k <= 20 ? 1 : k <= 23 ? 2 : 3;
  return IndexFile(3, letters,
                   {{"README  TXT", 0, 0}, {"TWO     ZIP", 1, 0}, {"WEIRD   ZIP", 2, 0}},
                   {"C:\\BBS\\FILES\\", "D:\\A:B\\C:\\", "C:\\R&D\\<x>\\"});
}

// Passes look-ups on to the index and remembers the name fields asked for.
class RecordingLocator : public FileLocator {
 public:
  explicit RecordingLocator(FileLocator& index) : index_(index) {}
  std::string LookupFileLocation(std::string_view name_field) override {
    asked.emplace_back(name_field);
    return index_.LookupFileLocation(name_field);
  }
  std::vector<std::string> asked;

 private:
  FileLocator& index_;
};

// Keeps every piece the formatter hands to "listora.x".
class RecordingSideFile : public SideFile {
 public:
  void Overwrite(std::string_view piece) override { pieces.emplace_back(piece); }
  std::vector<std::string> pieces;
};

class EntryFormatterTest : public ::testing::Test {
 protected:
  EntryFormatterTest() {
    fs_.Add(kIndexPath, SmallIndex());
    settings_.FtpHost = "ftp.example.com";
    settings_.UrlBase = "  http://files.example.com/get/ ";
  }

  std::string Format(std::string_view line, bool directory_listed = false) {
    EntryFormatter formatter(settings_, locator_, side_file_);
    return formatter.FormatLine(line, directory_listed);
  }

  void Links(LinkKind mode, bool members_all) {
    settings_.LinkMode = mode;
    settings_.MembersAll = members_all;
  }

  MemoryFileSystem fs_;
  IndexFileLocator index_{fs_, std::string(kIndexPath), ParseIndexHeader(SmallIndex())};
  RecordingLocator locator_{index_};
  RecordingSideFile side_file_;
  Settings settings_;
};

// Columns 22 and 32 hold "|", which no piece may show.
const std::string kReadmeLine = "README.TXT      12345|01-02-93 |A readme file";
const std::string kRestOfReadme =
    "<em><font color=\"#FF00FF\">    12345</font></em>"
    " <em><font color=\"#0000FF\">01-02-93 </font></em>"
    " <em><font color=\"#000080\">A readme file</font></em>";
const std::string kPlainReadme = "<em><font color=\"#FF0000\">README.TXT</font></em>";
const std::string kFtpReadme =
    "<em><font color=\"#FF0000\"><a href=\"ftp://ftp.example.com/C/BBS/FILES/README.TXT\">"
    "README.TXT</a></font></em>";
const std::string kUrlReadme =
    "<em><font color=\"#FF0000\"><a href=\"http://files.example.com/get/C/BBS/FILES/README.TXT\">"
    "README.TXT</a></font></em>";

TEST_F(EntryFormatterTest, LinkDecisionTable) {
  struct Row {
    LinkKind mode;
    bool members_all;
    bool directory_listed;
    bool looked_up;
    std::string name_piece;
  };
  const std::vector<Row> rows = {
      {LinkKind::kFtp, true, false, true, kFtpReadme},
      {LinkKind::kFtp, false, true, true, kFtpReadme},
      {LinkKind::kFtp, false, false, false, kPlainReadme},
      {LinkKind::kUrl, true, false, true, kUrlReadme},
      {LinkKind::kUrl, false, true, false, kPlainReadme},
      {LinkKind::kUrl, false, false, false, kPlainReadme},
      {LinkKind::kNo, true, false, false, kPlainReadme},
      {LinkKind::kNo, false, true, false, kPlainReadme},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(row.mode) << ", all "
                                      << row.members_all << ", listed " << row.directory_listed);
    locator_.asked.clear();
    side_file_.pieces.clear();
    Links(row.mode, row.members_all);
    EXPECT_EQ(Format(kReadmeLine, row.directory_listed), row.name_piece + kRestOfReadme);
    EXPECT_EQ(locator_.asked, row.looked_up ? std::vector<std::string>{"README.TXT  "}
                                            : std::vector<std::string>{});
    const bool url_link = row.name_piece == kUrlReadme;
    EXPECT_EQ(side_file_.pieces,
              url_link ? std::vector<std::string>{kUrlReadme} : std::vector<std::string>{});
  }
}

TEST_F(EntryFormatterTest, AFileTheIndexDoesNotKnowIsNotLinked) {
  for (LinkKind mode : {LinkKind::kFtp, LinkKind::kUrl}) {
    Links(mode, true);
    EXPECT_EQ(Format("UNKNOWN.TXT 1"),
              "<em><font color=\"#FF0000\">UNKNOWN.TXT</font></em>"
              "<em><font color=\"#FF00FF\">1</font></em>"
              " <em><font color=\"#0000FF\"></font></em>"
              " <em><font color=\"#000080\"></font></em>");
  }
  EXPECT_EQ(locator_.asked.size(), 2U);
  EXPECT_TRUE(side_file_.pieces.empty());
}

TEST_F(EntryFormatterTest, PlainTextLines) {
  for (const std::string line : {"", "A", "AB", " starts with a blank", "   "}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Format(line), "<em><font color=\"#000080\">" + line + "</font></em>");
  }
  EXPECT_EQ(Format(" <b>&\"'"), "<em><font color=\"#000080\"> &lt;b&gt;&amp;&quot;'</font></em>");
}

// A file entry line from its fields: name (12 bytes), size (9), date (9) and description,
// with "|" in columns 22 and 32, which no piece may show.
std::string EntryLine(std::string_view name, std::string_view size, std::string_view date,
                      std::string_view description) {
  EXPECT_EQ(name.size(), 12U);
  EXPECT_EQ(size.size(), 9U);
  EXPECT_EQ(date.size(), 9U);
  return std::string(name) + std::string(size) + "|" + std::string(date) + "|" +
         std::string(description);
}

TEST_F(EntryFormatterTest, FileEntriesAreCutIntoFourPieces) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ABC",
       "<em><font color=\"#FF0000\">ABC</font></em><em><font color=\"#FF00FF\"></font></em>"
       " <em><font color=\"#0000FF\"></font></em> <em><font color=\"#000080\"></font></em>"},
      {EntryLine("ABCDE.TXT   ", "       12", "01-01-99 ", "Short name"),
       "<em><font color=\"#FF0000\">ABCDE.TXT</font></em>"
       "<em><font color=\"#FF00FF\">       12</font></em>"
       " <em><font color=\"#0000FF\">01-01-99 </font></em>"
       " <em><font color=\"#000080\">Short name</font></em>"},
      {"\tTAB.ZIP    x",
       "<em><font color=\"#FF0000\">\tTAB.ZIP</font></em><em><font color=\"#FF00FF\">x</font></em>"
       " <em><font color=\"#0000FF\"></font></em> <em><font color=\"#000080\"></font></em>"},
      {EntryLine("A&B.TXT     ", "<1>&\"2\"  ", "\"a\" & bc ", "R&D <script>"),
       "<em><font color=\"#FF0000\">A&amp;B.TXT</font></em>"
       "<em><font color=\"#FF00FF\">&lt;1&gt;&amp;&quot;2&quot;  </font></em>"
       " <em><font color=\"#0000FF\">&quot;a&quot; &amp; bc </font></em>"
       " <em><font color=\"#000080\">R&amp;D &lt;script&gt;</font></em>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Format(c.line), c.expected);
  }
}

// The index's directory loses every ":" and has "\" turned into "/"; what goes into the page
// is escaped, FtpHost included, which is otherwise used exactly as configured.
TEST_F(EntryFormatterTest, LinkPathsFromTheIndex) {
  Links(LinkKind::kFtp, true);
  settings_.FtpHost = " ftp.r&d.com ";
  EXPECT_EQ(Format("two.zip"),
            "<em><font color=\"#FF0000\"><a href=\"ftp:// ftp.r&amp;d.com /D/AB/C/two.zip\">"
            "two.zip</a></font></em><em><font color=\"#FF00FF\"></font></em>"
            " <em><font color=\"#0000FF\"></font></em> <em><font color=\"#000080\"></font></em>");
  EXPECT_EQ(Format("WEIRD.ZIP"),
            "<em><font color=\"#FF0000\"><a href=\"ftp:// ftp.r&amp;d.com /C/R&amp;D/&lt;x&gt;/"
            "WEIRD.ZIP\">WEIRD.ZIP</a></font></em><em><font color=\"#FF00FF\"></font></em>"
            " <em><font color=\"#0000FF\"></font></em> <em><font color=\"#000080\"></font></em>");
}

TEST_F(EntryFormatterTest, UrlLinksGoToTheSideFileAsWrittenIntoThePage) {
  Links(LinkKind::kUrl, true);
  settings_.UrlBase = " http://x/?a=1&b= ";
  Format("TWO.ZIP");
  Format("README.TXT");
  const std::string two =
      "<em><font color=\"#FF0000\"><a href=\"http://x/?a=1&amp;b=D/AB/C/TWO.ZIP\">TWO.ZIP</a>"
      "</font></em>";
  const std::string readme =
      "<em><font color=\"#FF0000\"><a href=\"http://x/?a=1&amp;b=C/BBS/FILES/README.TXT\">"
      "README.TXT</a></font></em>";
  EXPECT_EQ(side_file_.pieces, (std::vector<std::string>{two, readme}));
  EXPECT_EQ(Format("TWO.ZIP").substr(0, two.size()), two);
}

// "listora.x" is written from its first byte and never shortened.
TEST(SideFileOnDiskTest, AShorterPieceLeavesTheTailOfALongerOne) {
  MemoryFileSystem fs;
  fs.Add("listora.x", "an old and much longer content");
  {
    SideFileOnDisk side_file(fs);
    side_file.Overwrite("<a>long piece</a>");
    side_file.Overwrite("<a>x</a>");
  }
  EXPECT_EQ(fs.Bytes("listora.x"), "<a>x</a>piece</a>onger content");
}

TEST(FormatNextLineTest, OneBodyLinePerTextLine) {
  MemoryFileSystem fs;
  IndexFileLocator locator(fs, "C:\\NONE.IDX", IndexHeader());
  RecordingSideFile side_file;
  const Settings settings;
  EntryFormatter formatter(settings, locator, side_file);
  MemorySource source("AB\r\nNAME.ZIP\r\n");
  DirectoryText text(source);
  MemorySink sink;
  {
    TextLineWriter page(sink);
    FormatNextLine(text, page, formatter, false);
    FormatNextLine(text, page, formatter, false);
  }
  EXPECT_EQ(sink.bytes(),
            "<em><font color=\"#000080\">AB</font></em>\r\n"
            "<em><font color=\"#FF0000\">NAME.ZIP</font></em><em><font color=\"#FF00FF\"></font>"
            "</em> <em><font color=\"#0000FF\"></font></em> <em><font color=\"#000080\"></font>"
            "</em>\r\n");
  EXPECT_TRUE(text.AtEndOfText());
}

}  // namespace
}  // namespace listora
