#ifndef LISTORA_PCBOARD_CONFERENCE_RECORDS_H_
#define LISTORA_PCBOARD_CONFERENCE_RECORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "host/file_streams.h"
#include "text/numbers.h"

namespace listora {

// PCBoard's conference files: CNAMES.@@@ (a 16-bit record size, then one record per
// conference, the main board being number 0) and CNAMES.ADD (256-byte records). Fields are
// read by byte position; the part of a field past the end of a file reads as NUL bytes.
class ConferenceRecords {
 public:
  // Reads the record size; a size of 0 is a division by zero (error 11).
  ConferenceRecords(ByteFileReader& names, ByteFileReader& additions);

  // (length - 2) / record size - 1, in single precision: a fraction shows a partial record.
  Number NumOfConferences() const { return num_of_conferences_; }

  // Each field ends at its first NUL; one without NUL keeps all its bytes.
  std::string ConfName(int64_t conference);
  std::string DirListPath(int64_t conference);
  // ConfName followed by the CNAMES.ADD continuation; the main board has no continuation.
  std::string FullConferenceName(int64_t conference);

 private:
  ByteFileReader& names_;
  ByteFileReader& additions_;
  int64_t record_size_;
  Number num_of_conferences_;
};

// One line of the conference list: the number item padded to 9 columns, the directory-list
// path padded to column 49, the full conference name from column 50; both texts as
// work-file fields (AppendWorkFileField).
std::string ConferenceLine(int64_t conference, std::string_view dir_list_path,
                           std::string_view full_conference_name);

}  // namespace listora

#endif  // LISTORA_PCBOARD_CONFERENCE_RECORDS_H_
