/*
 * Puts error numbers into words for the operator: one function looks up the meaning, the other
 * joins number and meaning into one phrase.
 */
#include "base/error_number.h"

namespace listora {

std::string_view ErrorNumberMeaning(int error_number) {
  // The test compares these words exactly with README.md and doc/listora.1, so a new wording has
  // to go into all three.
  switch (error_number) {
    case kInvalidArgument:
      return "invalid argument";
    case kSubscriptOutOfRange:
      return "table full";
    case kDivisionByZero:
      return "record size 0";
    case kFileNotFound:
      return "file not found";
    case kDiskFull:
      return "disk full";
    case kInputPastEnd:
      return "file too short";
    case kBadRecordNumber:
      return "bad record position";
    case kBadFileName:
      return "bad file name";
    case kTooManyFiles:
      return "too many open files";
    case kPermissionDenied:
      return "permission denied";
    case kPathFileAccessError:
      return "path or file access error";
    case kPathNotFound:
      return "folder not found";
    default:
      return {};
  }
}

std::string ErrorNumberText(int error_number) {
  std::string text = "error " + std::to_string(error_number);
  const std::string_view meaning = ErrorNumberMeaning(error_number);
  // A number without a meaning gets no brackets: 99 gives just "error 99".
  if (!meaning.empty()) text += " (" + std::string(meaning) + ")";
  return text;
}

}  // namespace listora
