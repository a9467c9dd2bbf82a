#include "run/check_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure.h"

namespace listora {
namespace {

// The parts of a file's line: the DOS path in quotes with the board's bytes shown as the
// screen shows them, the host path as the host has it, each with its control bytes as \xHH,
// and, where no host path stands, why.
TEST(CheckReportTest, FileLinesShowTheDosPathTheHostPathOrWhyThereIsNone) {
  const struct {
    std::optional<std::string> dos_path;
    std::optional<std::string> host_path;
    std::string line;
  } cases[] = {
      {"C:\\PCB\\X.LST", "/srv/c/pcb/x.lst", "label \"C:\\PCB\\X.LST\" -> /srv/c/pcb/x.lst: ok\n"},
      {std::nullopt, "./listora.cfg", "label -> ./listora.cfg: ok\n"},
      {"w:\\WEB", std::nullopt, "label \"w:\\WEB\" -> (drive w: is not in listora.drv): ok\n"},
      {"", std::nullopt, "label \"\" -> (no host path): ok\n"},
      {"C:\\A\x01 ", "/srv/a\x01\x1b[2J", "label \"C:\\A\\x01 \" -> /srv/a\\x01\\x1B[2J: ok\n"},
      {"C:\\\x1b]0;X\x07", "/srv/\x9b\xc2\x9d",
       "label \"C:\\\\x1B]0;X\\x07\" -> /srv/\\x9B\\xC2\\x9D: ok\n"},
      {"C:\\\x8e", "/srv/\xc3\x84", "label \"C:\\\u00c4\" -> /srv/\xc3\x84: ok\n"},
  };
  for (const auto& c : cases) {
    MemorySink out;
    CheckReport report(out);
    report.File("label", c.dos_path, c.host_path, "ok");
    EXPECT_EQ(out.bytes(), c.line);
  }
}

// A host-side reason after the status is shown as a host path is: its UTF-8 as it stands,
// its control bytes as \xHH.
TEST(CheckReportTest, AHostReasonFollowsTheStatusAsHostText) {
  MemorySink out;
  CheckReport report(out);
  report.File("drive W:", std::nullopt, "/srv/b\xc3\xa4r/x", "error 76 (folder not found)",
              "b\xc3\xa4r\x9b does not exist in /srv");
  EXPECT_EQ(out.bytes(),
            "drive W: -> /srv/b\xc3\xa4r/x: error 76 (folder not found): b\xc3\xa4r\\x9B does not "
            "exist in /srv\n");
}

TEST(CheckReportTest, SettingLinesQuoteTheTextSoThatATrailingBlankShows) {
  MemorySink out;
  CheckReport report(out);
  report.Setting("line 12 ConfSelect", "ALL ", "a list");
  // A meaning or a status holds DOS-side text too, such as the board's name.
  report.Setting("line 8 WebBase", "w\x1b[6n", "name \"\x8e\x9b\x07\"");
  report.Line("done");
  EXPECT_EQ(out.bytes(),
            "line 12 ConfSelect \"ALL \": a list\n"
            "line 8 WebBase \"w\\x1B[6n\": name \"\u00c4\u00a2\\x07\"\ndone\n");
}

TEST(CheckReportTest, FailuresAndCountsInWords) {
  EXPECT_EQ(FailureText(Failure(kPathNotFound, FailurePoint::kOpenConfiguration)),
            "error 76 (folder not found)");
  EXPECT_EQ(Count(0, "page"), "0 pages");
  EXPECT_EQ(Count(1, "page"), "1 page");
  EXPECT_EQ(Count(2, "new directory", "new directories"), "2 new directories");
}

}  // namespace
}  // namespace listora
