/*
 * Checks how the configuration becomes a Settings, in two stages. The table test hands
 * SettingsFromLines an array made by LinesWith, so a row tries one line with no file involved. The
 * fixture tests write a real listora.cfg into a temporary folder and run ReadConfiguration through
 * DosFileSystem over PosixHostFiles, which brings in line splitting, the need for 13 lines and the
 * failures. ErrorOfReading turns a thrown Failure into its number so that tests can compare
 * integers; the missing-file test catches the Failure itself to see its point too.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/failure.h"
#include "config/recorded_status_for_test.h"
#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::CrLf;
using listora_test::TempFolder;
using listora_test::WorkingFolder;
using namespace std::string_literals;

// A configuration whose every line tells which line it is, with one line replaced.
std::array<std::string, kSettingsLines> LinesWith(size_t line, std::string text) {
  std::array<std::string, kSettingsLines> lines = {
      "C:\\PCB\\FILES.IDX", "0",  "C:\\WEB", "C:\\PCB", "NONE", "ALL",      "ftp.example.com",
      "www.example.com",    "u/", "NO",      "NO",      "ALL",  "DEBUG OFF"};
  // `line` counts from 1, as the configuration's lines are counted, so 10 replaces lines[9], the
  // LinkMode. It must lie in 1 to 13: a 0 would wrap around and index outside the array.
  lines[line - 1] = std::move(text);
  return lines;
}

TEST(SettingsTest, KeywordsMatchTheWholeLineInAnyLetterCase) {
  const struct {
    size_t line;
    std::string text;
    std::function<bool(const Settings&)> holds;
  } cases[] = {
      {10, "FTP", [](const Settings& s) { return s.LinkMode == LinkKind::kFtp; }},
      {10, "ftp", [](const Settings& s) { return s.LinkMode == LinkKind::kFtp; }},
      {10, "url", [](const Settings& s) { return s.LinkMode == LinkKind::kUrl; }},
      {10, "Url", [](const Settings& s) { return s.LinkMode == LinkKind::kUrl; }},
      {10, "url ", [](const Settings& s) { return s.LinkMode == LinkKind::kNo; }},
      {10, " FTP", [](const Settings& s) { return s.LinkMode == LinkKind::kNo; }},
      {10, "no", [](const Settings& s) { return s.LinkMode == LinkKind::kNo; }},
      {10, "HTTP", [](const Settings& s) { return s.LinkMode == LinkKind::kNo; }},
      {10, "", [](const Settings& s) { return s.LinkMode == LinkKind::kNo; }},
      {11, "yes", [](const Settings& s) { return s.MainBoard; }},
      {11, "YES", [](const Settings& s) { return s.MainBoard; }},
      {11, "Y", [](const Settings& s) { return !s.MainBoard; }},
      {11, "YES ", [](const Settings& s) { return !s.MainBoard; }},
      {12, "all", [](const Settings& s) { return s.SelectAll && s.ConfSelect == "all"; }},
      {12, "ALL ", [](const Settings& s) { return !s.SelectAll; }},
      {12, "1,3-5", [](const Settings& s) { return !s.SelectAll && s.ConfSelect == "1,3-5"; }},
      {12, " 1 - 4 ,", [](const Settings& s) { return s.ConfSelect == " 1 - 4 ,"; }},
      {13, "debug on", [](const Settings& s) { return s.DebugSwitch; }},
      {13, "Debug On", [](const Settings& s) { return s.DebugSwitch; }},
      {13, "DEBUG", [](const Settings& s) { return !s.DebugSwitch; }},
      {13, "DEBUG  ON", [](const Settings& s) { return !s.DebugSwitch; }},
      {13, "DEBUG ON ", [](const Settings& s) { return !s.DebugSwitch; }},
      {13, "DEBUG\tON", [](const Settings& s) { return !s.DebugSwitch; }},
      {6, "all", [](const Settings& s) { return s.MembersAll && s.MembersFile == "all"; }},
      {6, "C:\\PCB\\DO.LNK", [](const Settings& s) { return !s.MembersAll; }},
      {6, "ALL ", [](const Settings& s) { return !s.MembersAll; }},
      {5, "none", [](const Settings& s) { return !s.HasSkipList(); }},
      {5, "NONE", [](const Settings& s) { return !s.HasSkipList(); }},
      {5, "NONE ", [](const Settings& s) { return s.HasSkipList() && s.SkipFile == "NONE "; }},
      {5, "C:\\PCB\\SKIP.LST", [](const Settings& s) { return s.HasSkipList(); }},
      {2, "3", [](const Settings& s) { return s.SkipLines == 3; }},
      {2, " 3", [](const Settings& s) { return s.SkipLines == 3; }},
      {2, "3 header lines", [](const Settings& s) { return s.SkipLines == 3; }},
      {2, "", [](const Settings& s) { return s.SkipLines == 0; }},
      {2, "none", [](const Settings& s) { return s.SkipLines == 0; }},
      {2, "2.5", [](const Settings& s) { return s.SkipLines == 2.5f; }},
      {2, "-1", [](const Settings& s) { return s.SkipLines == -1; }},
      // Texts stay exactly as written, blanks and letter case included.
      {1, " c:\\pcb\\files.idx ",
       [](const Settings& s) { return s.IndexFile == " c:\\pcb\\files.idx "; }},
      {3, "c:\\Web ", [](const Settings& s) { return s.HtmlDir == "c:\\Web "; }},
      {4, "\tC:\\PCB", [](const Settings& s) { return s.PcbDir == "\tC:\\PCB"; }},
      {7, " ftp.x ", [](const Settings& s) { return s.FtpHost == " ftp.x "; }},
      {8, "www.x/", [](const Settings& s) { return s.WebBase == "www.x/"; }},
      {9, " http://x/ ", [](const Settings& s) { return s.UrlBase == " http://x/ "; }},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. A failed predicate
    // prints no more than false, so the message adds the line and its text, in quotes to make
    // blanks at either end visible.
    EXPECT_TRUE(c.holds(SettingsFromLines(LinesWith(c.line, c.text))))
        << "line " << c.line << " \"" << c.text << '"';
  }
}

// "listora.cfg" in the current folder, read through the host's file system.
class ReadConfigurationTest : public testing::Test {
 protected:
  // inside_ is built from folder_.path(), so folder_ has to be declared before it. Members are
  // destroyed in reverse order, so inside_ is gone before the folder it was made from.
  ReadConfigurationTest() : inside_(folder_.path()) {}

  // The error number of reading the configuration, 0 when it is read.
  int ErrorOfReading(Settings* settings = nullptr) {
    try {
      const Settings read = ReadConfiguration(fs_, status_);
      // Reached only when nothing was thrown, so after an error the caller's Settings keeps the
      // values it had. Tests that need just the number pass no pointer.
      if (settings != nullptr) *settings = read;
    } catch (const Failure& failure) {
      // Only a Failure becomes a number; an exception of another type leaves this method and fails
      // the test.
      return failure.error_number();
    }
    return 0;
  }

  TempFolder folder_;
  WorkingFolder inside_;
  PosixHostFiles host_;
  // Declared after host_ because it works through it up to its destructor, which closes the
  // folders still locked by way of the host.
  DosFileSystem fs_{host_};
  test_status::RecordedStatus status_;
};

TEST_F(ReadConfigurationTest, ReadsTheFirst13LinesAndNoMore) {
  folder_.Put("listora.cfg", CrLf({"C:\\PCB\\FILES.IDX",
                                   "2",
                                   "C:\\WEB",
                                   "C:\\PCB",
                                   "NONE",
                                   "ALL",
                                   "ftp.x",
                                   "www.x",
                                   "http://x/",
                                   "url",
                                   "yes",
                                   "1-3,7",
                                   "debug on",
                                   "14",
                                   "15",
                                   "16",
                                   "17",
                                   "18",
                                   "19",
                                   "20"}));
  Settings settings;
  // ASSERT ends the test here on an error, as the checks below would otherwise run on a default
  // Settings and bury the real cause.
  ASSERT_EQ(ErrorOfReading(&settings), 0);
  EXPECT_EQ(settings.IndexFile, "C:\\PCB\\FILES.IDX");
  EXPECT_EQ(settings.SkipLines, 2);
  EXPECT_EQ(settings.HtmlDir, "C:\\WEB");
  EXPECT_EQ(settings.PcbDir, "C:\\PCB");
  EXPECT_EQ(settings.SkipFile, "NONE");
  EXPECT_TRUE(settings.MembersAll);
  EXPECT_EQ(settings.FtpHost, "ftp.x");
  EXPECT_EQ(settings.WebBase, "www.x");
  EXPECT_EQ(settings.UrlBase, "http://x/");
  EXPECT_EQ(settings.LinkMode, LinkKind::kUrl);
  EXPECT_TRUE(settings.MainBoard);
  EXPECT_EQ(settings.ConfSelect, "1-3,7");
  EXPECT_FALSE(settings.SelectAll);
  EXPECT_TRUE(settings.DebugSwitch);
}

TEST_F(ReadConfigurationTest, LinesFollowTheTextLineRule) {
  // CR alone ends a line too, NULs are dropped, and the last line needs no line end.
  folder_.Put("listora.cfg",
              "A\rB\r\nC\0D\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\nNO\r\nYES\r\nall\r\nDEBUG ON"s);
  Settings settings;
  ASSERT_EQ(ErrorOfReading(&settings), 0);
  EXPECT_EQ(settings.IndexFile, "A");
  EXPECT_EQ(settings.HtmlDir, "CD");
  EXPECT_TRUE(settings.MainBoard);
  EXPECT_TRUE(settings.SelectAll);
  EXPECT_TRUE(settings.DebugSwitch);
}

TEST_F(ReadConfigurationTest, TooFewLinesIsError62) {
  folder_.Put("listora.cfg", CrLf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  // Twelve lines are one short. The texts themselves do not matter here, since the count fails
  // before any setting is used.
  EXPECT_EQ(ErrorOfReading(), 62);
  // Line feeds alone do not end lines: the whole file is one line.
  folder_.Put("listora.cfg", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n");
  EXPECT_EQ(ErrorOfReading(), 62);
  // Ctrl-Z ends the file.
  folder_.Put("listora.cfg", CrLf({"1", "2", "3", "4", "5", "6"}) + "\x1a" +
                                 CrLf({"7", "8", "9", "10", "11", "12", "13"}));
  // Six lines stand before the Ctrl-Z. The seven after it would make up the 13, so error 62 shows
  // that they are not counted.
  EXPECT_EQ(ErrorOfReading(), 62);
}

// Catches the Failure here rather than through ErrorOfReading, which gives back the number alone:
// 53 fits any missing file to read, and the point is what ties it to the configuration.
TEST_F(ReadConfigurationTest, AMissingFileIsReportedAsTheMissingConfigurationFile) {
  try {
    ReadConfiguration(fs_, status_);
    // FAIL returns from the test at once, so a read that wrongly succeeds is reported by this
    // message alone.
    FAIL() << "read a missing configuration";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), 53);
    // The point whose report is "LISTORA Config file not found".
    EXPECT_EQ(failure.point(), FailurePoint::kOpenConfiguration);
  }
  // Trying to read must not leave an empty listora.cfg behind, which a later run would find and
  // take for a configuration with too few lines.
  EXPECT_FALSE(folder_.Exists("listora.cfg"));
}

}  // namespace
}  // namespace listora
