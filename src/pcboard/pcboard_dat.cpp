#include "pcboard/pcboard_dat.h"

#include "host/file_streams.h"

namespace listora {
namespace {

constexpr int kBoardNameLine = 94;
constexpr int kCnamesLine = 31;

}  // namespace

std::string ReadLineNumber(TextLineReader& text, int number, FailurePoint read_point) {
  std::string line;
  for (int i = 1; i <= number; ++i) line = text.ReadLine(read_point);
  return line;
}

std::string PcboardDatPath(std::string_view pcb_dir) {
  return std::string(pcb_dir) + "\\pcboard.dat";
}

BoardValues ReadPcboardDat(FileSystem& fs, std::string_view pcb_dir) {
  const std::string path = PcboardDatPath(pcb_dir);
  BoardValues values;
  {
    const auto file = fs.OpenForReading(path, FailurePoint::kOpenPcboardDatFirst);
    FileSource source(*file, FailurePoint::kReadPcboardDatFirst);
    TextLineReader lines(source);
    values.BBSName = ReadLineNumber(lines, kBoardNameLine, FailurePoint::kReadPcboardDatFirst);
  }
  {
    const auto file = fs.OpenForReading(path, FailurePoint::kOpenPcboardDatSecond);
    FileSource source(*file, FailurePoint::kReadPcboardDatSecond);
    TextLineReader lines(source);
    values.Cnames = ReadLineNumber(lines, kCnamesLine, FailurePoint::kReadPcboardDatSecond);
  }
  return values;
}

}  // namespace listora
