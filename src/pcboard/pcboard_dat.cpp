#include "pcboard/pcboard_dat.h"

#include "base/failure.h"
#include "host/file_streams.h"

namespace listora {
namespace {

constexpr int kBoardNameLine = 94;
constexpr int kCnamesLine = 31;

}  // namespace

std::string ReadLineNumber(TextLineReader& text, int number, FailurePoint read_point) {
  std::string line;
  for (int i = 1; i <= number; ++i) {
    if (!text.HasLine()) {
      throw Failure(kInputPastEnd, read_point, {},
                    "it ends after line " + std::to_string(i - 1) + ", before line " +
                        std::to_string(number));
    }
    line = text.ReadLine(read_point);
  }
  // A number below 1 reads nothing and gives an empty string.
  return line;
}

std::string PcboardDatPath(std::string_view pcb_dir) {
  return std::string(pcb_dir) + "\\pcboard.dat";
}

BoardValues ReadPcboardDat(FileSystem& fs, std::string_view pcb_dir) {
  const std::string path = PcboardDatPath(pcb_dir);
  BoardValues values;
  {
    TextFileReader file(fs, path, FailurePoint::kOpenPcboardDatFirst,
                        FailurePoint::kReadPcboardDatFirst);
    values.BBSName =
        ReadLineNumber(file.lines(), kBoardNameLine, FailurePoint::kReadPcboardDatFirst);
  }
  {
    TextFileReader file(fs, path, FailurePoint::kOpenPcboardDatSecond,
                        FailurePoint::kReadPcboardDatSecond);
    values.Cnames = ReadLineNumber(file.lines(), kCnamesLine, FailurePoint::kReadPcboardDatSecond);
  }
  return values;
}

}  // namespace listora
