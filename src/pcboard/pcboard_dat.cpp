/*
 * Picks two settings out of the board's file purely by line position, each in its own pass from
 * the top, and throws rather than return only one.
 */
#include "pcboard/pcboard_dat.h"

#include "host/file_streams.h"

namespace listora {
namespace {

constexpr int kBoardNameLine = 94;
constexpr int kCnamesLine = 31;

// Line `number` (from 1) of a text just opened.
std::string ReadLineNumber(TextFileReader& text, int number) {
  std::string line;
  for (int i = 1; i <= number; ++i) {
    if (!text.HasLine()) {
      throw text.ContentFailure(kInputPastEnd, "it ends after line " + std::to_string(i - 1) +
                                                   ", before line " + std::to_string(number));
    }
    line = text.ReadLine();
  }
  return line;
}

}  // namespace

std::string PcboardDatPath(std::string_view pcb_dir) {
  return std::string(pcb_dir) + "\\pcboard.dat";
}

BoardValues ReadPcboardDat(FileSystem& fs, std::string_view pcb_dir) {
  const std::string path = PcboardDatPath(pcb_dir);
  BoardValues values;
  {
    TextFileReader file(fs, path, ReadRole::kPcboardDatFirst);
    values.BBSName = ReadLineNumber(file, kBoardNameLine);
  }
  {
    TextFileReader file(fs, path, ReadRole::kPcboardDatSecond);
    values.Cnames = ReadLineNumber(file, kCnamesLine);
  }
  return values;
}

}  // namespace listora
