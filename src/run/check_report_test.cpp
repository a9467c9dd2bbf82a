#include "run/check_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/failure.h"

namespace listora {
namespace {

// The parts of a file's line: the DOS path in quotes with the board's bytes shown as the
// screen shows them, the host path as the host has it (control bytes made visible), and, where
// no host path stands, why.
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
      {"C:\\A\x01 ", "/srv/a\x01\x1b[2J", "label \"C:\\A\u263a \" -> /srv/a\u263a\u2190[2J: ok\n"},
      {"C:\\\x8e", "/srv/\xc3\x84", "label \"C:\\\u00c4\" -> /srv/\xc3\x84: ok\n"},
  };
  for (const auto& c : cases) {
    MemorySink out;
    CheckReport report(out);
    report.File("label", c.dos_path, c.host_path, "ok");
    EXPECT_EQ(out.bytes(), c.line);
  }
}

TEST(CheckReportTest, SettingLinesQuoteTheTextSoThatATrailingBlankShows) {
  MemorySink out;
  CheckReport report(out);
  report.Setting("line 12 ConfSelect", "ALL ", "a list");
  report.Line("done");
  EXPECT_EQ(out.bytes(), "line 12 ConfSelect \"ALL \": a list\ndone\n");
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
