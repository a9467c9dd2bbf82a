#ifndef LISTORA_HOST_ERROR_NUMBER_H_
#define LISTORA_HOST_ERROR_NUMBER_H_

#include <string>
#include <string_view>

namespace listora {

// The error number for a failed open, read or write with the host's errno `err`, for the
// conditions that do not depend on which part of a path is missing.
int ErrorNumberForErrno(int err);

// What an error number of the program means, in a few words for the operator ("folder not
// found" for 76); empty for a number the program never raises.
std::string_view ErrorNumberMeaning(int error_number);

// "error 76 (folder not found)": the number as the operator's lines name it, with its meaning
// where it has one.
std::string ErrorNumberText(int error_number);

}  // namespace listora

#endif  // LISTORA_HOST_ERROR_NUMBER_H_
