#ifndef LISTORA_BASE_ERROR_NUMBER_H_
#define LISTORA_BASE_ERROR_NUMBER_H_

#include <string>
#include <string_view>

namespace listora {

// The numbered kinds of failure that the error report shows, with what each means.
enum ErrorNumber : int {
  kInvalidArgument = 5,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kFileNotFound = 53,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// What an error number of the program means, in a few words for the operator ("folder not
// found" for 76); empty for a number the program never raises.
std::string_view ErrorNumberMeaning(int error_number);

// "error 76 (folder not found)": the number as the operator's lines name it, with its meaning
// where it has one.
std::string ErrorNumberText(int error_number);

}  // namespace listora

#endif  // LISTORA_BASE_ERROR_NUMBER_H_
