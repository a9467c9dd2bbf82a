#ifndef LISTORA_BASE_ERROR_NUMBER_H_
#define LISTORA_BASE_ERROR_NUMBER_H_

#include <string>
#include <string_view>

namespace listora {

// What an error number of the program means, in a few words for the operator ("folder not
// found" for 76); empty for a number the program never raises.
std::string_view ErrorNumberMeaning(int error_number);

// "error 76 (folder not found)": the number as the operator's lines name it, with its meaning
// where it has one.
std::string ErrorNumberText(int error_number);

}  // namespace listora

#endif  // LISTORA_BASE_ERROR_NUMBER_H_
