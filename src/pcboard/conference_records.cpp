/*
 * Finds conference fields by computing byte positions from the record size stored at the start of
 * the names file, then lays them out as lines of the conference list. The constructor must get a
 * nonzero size first, since the positions and the conference count depend on it.
 */
#include "pcboard/conference_records.h"

#include "base/failure.h"
#include "host/file_streams.h"
#include "text/text_rules.h"
#include "text/work_file_field.h"

namespace listora {
namespace {

constexpr size_t kConfNameLength = 14;
constexpr size_t kDirListPathLength = 33;
constexpr size_t kContinuationLength = 47;
constexpr int64_t kAddRecordSize = 256;
constexpr int64_t kContinuationOffset = 208;

std::string FieldOf(const std::string& bytes) { return std::string(EndAtNul(bytes)); }

}  // namespace

ConferenceRecords::ConferenceRecords(ByteFileReader& names, ByteFileReader& additions)
    : names_(names), additions_(additions) {
  // Missing bytes read as NUL, so an empty file also gives size 0 and fails below.
  const std::string header = names_.ReadPadded(0, 2, FailurePoint::kReadRecordSize);
  record_size_ = LittleEndian16(header, 0);
  if (record_size_ == 0) {
    throw names_.ContentFailure(kDivisionByZero, FailurePoint::kDivideByRecordSize,
                                "its first two bytes give a record size of 0");
  }
  const Number length = static_cast<Number>(names_.Length());
  // The last 1 takes off the main board. With size 100, a length of 352 gives 350 / 100 - 1 = 2.5,
  // and a file holding just the size gives -1.
  num_of_conferences_ = (length - Number{2}) / static_cast<Number>(record_size_) - Number{1};
}

std::string ConferenceRecords::ConfName(int64_t conference) {
  return FieldOf(names_.ReadPadded(
      2 + conference * record_size_, kConfNameLength,
      conference == 0 ? FailurePoint::kReadMainBoardName : FailurePoint::kReadConferenceName));
}

// The path starts 66 bytes before the end of its record; the 2-byte header makes that 64 here.
// With size 100, conference 1 starts at 102 and its path at 136. A size below 64 makes the main
// board's position negative.
std::string ConferenceRecords::DirListPath(int64_t conference) {
  return FieldOf(names_.ReadPadded(
      (conference + 1) * record_size_ - 64, kDirListPathLength,
      conference == 0 ? FailurePoint::kReadMainBoardPath : FailurePoint::kReadDirListPath));
}

std::string ConferenceRecords::FullConferenceName(int64_t conference) {
  std::string name = ConfName(conference);
  if (conference > 0) {
    name += FieldOf(additions_.ReadPadded(kAddRecordSize * conference + kContinuationOffset,
                                          kContinuationLength));
  }
  return name;
}

std::string ConferenceLine(int64_t conference, std::string_view dir_list_path,
                           std::string_view full_conference_name) {
  std::string line = NumberItem(static_cast<Number>(conference));
  // Columns count from 1. A 33-byte path fills columns 10 to 42, which leaves seven spaces before
  // the name.
  PadToColumn(line, 10);
  AppendWorkFileField(line, dir_list_path);
  PadToColumn(line, 50);
  AppendWorkFileField(line, full_conference_name);
  return line;
}

}  // namespace listora
