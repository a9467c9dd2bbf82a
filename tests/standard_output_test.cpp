// Standard output that cannot take the screen: a full device, a pipe whose reader has gone,
// no descriptor at all. As with the core utilities, the lost output is reported on standard
// error and the exit status is 1 where it would have been 0; a broken pipe never kills the
// program.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "board_builder.h"
#include "end_to_end.h"

namespace listora_test {
namespace {

std::string WriteErrorLine(int error) {
  return "listora: write error on standard output: " + std::string(std::strerror(error)) + "\n";
}

struct OutputCase {
  const char* name;
  Output output;
  int error;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class LostOutputTest : public testing::TestWithParam<OutputCase> {};

// A finished run, --help and --version: each would have exited with 0.
TEST_P(LostOutputTest, IsReportedAndEndsWithStatusOne) {
  const OutputCase& c = GetParam();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--help"}, {"--version"}}) {
    SCOPED_TRACE(args.empty() ? "a run" : args[0]);
    TempFolder folder;
    Board board;
    board.Write(folder);

    const RunResult run = RunListora(folder.path(), args, c.output);

    EXPECT_EQ(run.killed_by, 0);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, WriteErrorLine(c.error));
    // The run itself went as ever: the screen is all it lost.
    EXPECT_EQ(folder.Exists(HostPathOf("C:\\WEB\\dovora.htm")), args.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, LostOutputTest,
    testing::Values(OutputCase{"FullDevice", Output::kFullDevice, ENOSPC},
                    OutputCase{"PipeWithoutReader", Output::kPipeWithoutReader, EPIPE},
                    OutputCase{"Closed", Output::kClosed, EBADF}),
    [](const testing::TestParamInfo<OutputCase>& param_info) { return param_info.param.name; });

// A run stopped by its report ends with 1 anyway, the lost report said on standard error.
TEST(LostOutputTest, AStoppedRunStaysAtStatusOne) {
  TempFolder folder;
  const RunResult run = RunListora(folder.path(), {}, Output::kFullDevice);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err,
            "listora: error 53 (file not found) at listora.cfg (./listora.cfg): "
            "./listora.cfg does not exist, in any letter case [line number 100]\n" +
                WriteErrorLine(ENOSPC));
}

}  // namespace
}  // namespace listora_test
